#include "platform/TitleStrip.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QWindow>
#include <qdrawutil.h>

namespace numbrook {

namespace {

// The colours of a classic title bar: navy while the window has the keyboard, grey otherwise.
const QColor kActiveTitle(0, 0, 128);
const QColor kActiveCaption(255, 255, 255);
const QColor kInactiveTitle(128, 128, 128);
const QColor kInactiveCaption(192, 192, 192);
const QColor kButtonFace(192, 192, 192);
constexpr int kCaptionIndent = 4;     // px
constexpr int kCaptionPixelSize = 12; // px
constexpr int kButtonInset = 2;       // px between the close button and the strip's edges

// A bevelled button with a cross, as on a title bar. It takes no keyboard focus: the keys
// belong to the window's own controls.
class CloseButton final : public QAbstractButton {
public:
    explicit CloseButton(QWidget* parent) : QAbstractButton(parent) {
        setFocusPolicy(Qt::NoFocus);
        setAccessibleName(QCoreApplication::translate("numbrook::TitleStrip", "Close"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect face = rect();
        // Its own grey, whatever the window's colours: the cross must show on any screen.
        const QPalette grey(kButtonFace);
        const QBrush fill(kButtonFace);
        qDrawWinButton(&painter, face, grey, isDown(), &fill);
        const int inset = face.width() / 4;
        const QRect cross = face.adjusted(inset, inset, -inset, -inset)
                                .translated(isDown() ? QPoint(1, 1) : QPoint());
        painter.setPen(QPen(Qt::black, 2));
        painter.drawLine(cross.topLeft(), cross.bottomRight());
        painter.drawLine(cross.topRight(), cross.bottomLeft());
    }
};

} // namespace

bool drawsOwnTitleStrips() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

TitleStrip* TitleStrip::addTo(QWidget& window) {
    if (!drawsOwnTitleStrips())
        return nullptr;
    window.setWindowFlag(Qt::FramelessWindowHint, true);
    return new TitleStrip(window);
}

TitleStrip::TitleStrip(QWidget& window) : QWidget(&window), window_(window) {
    setObjectName(QStringLiteral("titleStrip"));
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(window.windowTitle());
    QFont caption = QGuiApplication::font();
    caption.setBold(true);
    caption.setPixelSize(kCaptionPixelSize);
    setFont(caption);

    close_ = new CloseButton(this);
    close_->setObjectName(QStringLiteral("titleStripClose"));
    // Through the platform window, as the window manager's close comes: the window's own close
    // handling (a screen's question, a box's answer for its Escape button) decides the rest.
    connect(close_, &QAbstractButton::clicked, this, [this] {
        if (QWindow* handle = window_.windowHandle())
            handle->close();
        else
            window_.close();
    });

    // The layouts place everything below the strip, so the client area keeps its size.
    const QMargins margins = window.contentsMargins();
    window.setContentsMargins(margins.left(), margins.top() + kHeight, margins.right(),
                              margins.bottom());
    window.installEventFilter(this);
    followWindowWidth();
}

void TitleStrip::followWindowWidth() {
    setGeometry(0, 0, window_.width(), kHeight);
    close_->setGeometry(width() - kHeight + kButtonInset, kButtonInset, kHeight - 2 * kButtonInset,
                        kHeight - 2 * kButtonInset);
    raise();
}

bool TitleStrip::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        switch (event->type()) {
        case QEvent::Resize:
            followWindowWidth();
            break;
        case QEvent::WindowTitleChange:
            setAccessibleName(window_.windowTitle());
            update();
            break;
        case QEvent::ActivationChange:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TitleStrip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool active = window_.isActiveWindow();
    painter.fillRect(rect(), active ? kActiveTitle : kInactiveTitle);
    painter.setPen(active ? kActiveCaption : kInactiveCaption);
    const QRect text(kCaptionIndent, 0, close_->geometry().left() - 2 * kCaptionIndent, height());
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(window_.windowTitle(), Qt::ElideRight, text.width()));
}

void TitleStrip::mousePressEvent(QMouseEvent* event) {
    // The compositor moves the window: a Wayland client cannot place its own window.
    if (event->button() == Qt::LeftButton)
        if (QWindow* handle = window_.windowHandle()) {
            handle->startSystemMove();
            event->accept();
            return;
        }
    QWidget::mousePressEvent(event);
}

} // namespace numbrook
