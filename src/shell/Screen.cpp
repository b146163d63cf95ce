#include "shell/Screen.h"

#include "screens/ClientArea.h"
#include "screens/FontFaces.h"
#include "screens/LayoutBuilder.h"
#include "screens/Pictures.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QVBoxLayout>

namespace numbrook {

Screen::Screen(ScreenFlow& flow, const WindowPlan& plan, Border border)
    : QWidget(nullptr), flow_(flow), plan_(plan) {
    setObjectName(plan.name);
    setWindowTitle(plan.caption);
    Qt::WindowFlags flags = border == Border::Dialog ? Qt::Dialog : Qt::Window;
    // No control menu box, minimise or maximise button: the title bar alone.
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    setWindowFlags(flags);
    if (plan.font.isSet())
        setFont(plannedFont(plan.font));
    if (!plan.icon.isEmpty())
        setWindowIcon(pictures::icon(plan.icon));

    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    client_ = new ClientArea(this);
    client_->setObjectName(QStringLiteral("clientArea"));
    if (plan.background)
        client_->setBackgroundColour(toQColor(*plan.background));
    layout_->addWidget(client_);
    if (border == Border::Backdrop) {
        client_->setMinimumSize(twipsToPixels(plan.clientWidth), twipsToPixels(plan.clientHeight));
    } else {
        client_->setFixedSize(twipsToPixels(plan.clientWidth), twipsToPixels(plan.clientHeight));
        layout_->setSizeConstraint(QLayout::SetFixedSize);
    }
    buildControls(*client_, plan);
}

void Screen::present() {
    const bool firstShow = !isVisible();
    show();
    // The frame's size is known only once the window is on screen: centre again with it.
    if (firstShow && centring_ != Centring::None)
        move(centredTopLeft(centring_ == Centring::WholeTwips));
    raise();
    activateWindow();
}

void Screen::setMenuBar(QMenuBar* menuBar) {
    layout_->setMenuBar(menuBar);
}

QPoint Screen::centredTopLeft(bool wholeTwips) const {
    const QScreen* display = screen();
    const QRect area = display ? display->geometry() : QRect(0, 0, 1280, 1024);
    // Before the window is first shown its frame is unknown; the window's own size stands in.
    if (!isVisible())
        layout_->activate();
    const QSize outer = isVisible() ? frameGeometry().size() : size();
    if (wholeTwips) {
        const int differenceX = (area.width() - outer.width()) * kTwipsPerPixel;
        const int differenceY = (area.height() - outer.height()) * kTwipsPerPixel;
        return area.topLeft() +
               QPoint(differenceX / 2 / kTwipsPerPixel, differenceY / 2 / kTwipsPerPixel);
    }
    return area.topLeft() + QPoint(qRound((area.width() - outer.width()) / 2.0),
                                   qRound((area.height() - outer.height()) / 2.0));
}

void Screen::centreOnDisplay() {
    centring_ = Centring::Exact;
    move(centredTopLeft(false));
}

void Screen::centreOnDisplayInWholeTwips() {
    centring_ = Centring::WholeTwips;
    move(centredTopLeft(true));
}

void Screen::setBackgroundColour(const QColor& colour) {
    client_->setBackgroundColour(colour);
}

QColor Screen::backgroundColour() const {
    return client_->backgroundColour();
}

void Screen::closeByProgram() {
    closingByProgram_ = true;
    hide();
}

void Screen::closeEvent(QCloseEvent* event) {
    if (closingByProgram_) {
        event->accept();
        return;
    }
    event->ignore();
    closeRequested();
}

} // namespace numbrook
