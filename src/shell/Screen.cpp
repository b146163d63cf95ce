#include "shell/Screen.h"

#include "controls/ClientArea.h"
#include "controls/FontFaces.h"
#include "controls/LayoutBuilder.h"
#include "controls/Pictures.h"
#include "engine/Placement.h"
#include "shell/AccessibleRoles.h"
#include "shell/HeldKeys.h"

#include <QCloseEvent>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace numbrook {

namespace {

Qt::WindowFlags windowFlagsFor(Screen::Border border) {
    switch (border) {
    case Screen::Border::Backdrop:
        // Nothing for a window manager to draw or the pupil to press; a click on it must not
        // bring it over the screens or take the keyboard from them.
        return Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint |
               Qt::WindowDoesNotAcceptFocus;
    case Screen::Border::Dialog:
        return Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    case Screen::Border::Fixed:
        break;
    }
    // No control menu box, minimise or maximise button: the title bar alone.
    return Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
}

} // namespace

Screen::Screen(const WindowPlan& plan, Border border) : QWidget(nullptr), plan_(plan) {
    installAccessibleRoles();
    markEveryKeyRepeat();
    setObjectName(plan.name);
    setWindowTitle(translatedText(plan.name, plan.caption));
    setWindowFlags(windowFlagsFor(border));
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
    // Without a window manager the window is its own frame, known now; with one, event()
    // centres again when the frame arrives.
    if (firstShow && centring_ != Centring::None)
        centre(centring_);
    raise();
    activateWindow();
}

void Screen::setMenuBar(QMenuBar* menuBar) {
    layout_->setMenuBar(menuBar);
}

QMargins Screen::frameMargins() const {
    const QWindow* window = windowHandle();
    return isVisible() && window ? window->frameMargins() : QMargins();
}

QPoint Screen::centredTopLeft() const {
    const QScreen* display = screen();
    const QRect area = display ? display->geometry() : QRect(0, 0, 1280, 1024);
    const QRect workArea = display ? display->availableGeometry() : area;
    // Before the window is first shown its frame is unknown; the window's own size stands in.
    if (!isVisible())
        layout_->activate();
    const QSize outer = isVisible() ? frameGeometry().size() : size();
    return centredFramePosition(area, workArea, outer,
                                centring_ == Centring::WholeTwips ? CentringRounding::WholeTwips
                                                                  : CentringRounding::Exact);
}

void Screen::centre(Centring how) {
    centring_ = how;
    centredWithFrame_ = frameMargins();
    move(centredTopLeft());
}

void Screen::centreOnDisplay() {
    centre(Centring::Exact);
}

void Screen::centreOnDisplayInWholeTwips() {
    centre(Centring::WholeTwips);
}

bool Screen::event(QEvent* event) {
    // A window manager reports the frame it put around the window with the move or resize
    // that follows; a move by the pupil leaves the frame as it was and the window where it is.
    if ((event->type() == QEvent::Move || event->type() == QEvent::Resize) &&
        centring_ != Centring::None && frameMargins() != centredWithFrame_)
        centre(centring_);
    return QWidget::event(event);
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
    Q_EMIT closeRequested();
}

void Screen::showEvent(QShowEvent* event) {
    // Left to itself, Qt gives the focus on activation to the first control of the window's
    // focus chain. That need not be the first of the design's focus order: setTabOrder does
    // not always move a control that stands earlier in the chain (it left Re-initial in front
    // of NEXT). Space or Return right after the window opens must press the first control.
    if (!focusPlaced_ && !event->spontaneous()) {
        focusPlaced_ = true;
        if (!focusWidget())
            if (QWidget* first = firstFocusControl())
                first->setFocus(Qt::ActiveWindowFocusReason);
    }
    QWidget::showEvent(event);
}

QWidget* Screen::firstFocusControl() const {
    const auto takesFocus = [this](QWidget* w) {
        return w && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(this);
    };
    for (const QString& name : plan_.focusOrder) {
        auto* w = client_->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
        if (takesFocus(w))
            return w;
    }
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && takesFocus(w))
            return w;
    return nullptr;
}

} // namespace numbrook
