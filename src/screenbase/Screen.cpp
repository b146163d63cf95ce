#include "screenbase/Screen.h"

#include "controls/ClientArea.h"
#include "controls/FontFaces.h"
#include "controls/LayoutBuilder.h"
#include "controls/Pictures.h"
#include "engine/Placement.h"
#include "platform/KeyboardReturn.h"
#include "platform/TitleStrip.h"
#include "screenbase/AccessibleRoles.h"
#include "screenbase/HeldKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QVBoxLayout>
#include <QWindow>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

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

xcb_atom_t internedAtom(xcb_connection_t* connection, const char* name) {
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection,
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
        nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(reply);
    return atom;
}

QWidget* widgetOf(const QWindow* window) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->windowHandle() == window)
            return widget;
    return nullptr;
}

} // namespace

Screen::Screen(const WindowPlan& plan, Border border)
    : QWidget(nullptr), plan_(plan), border_(border) {
    installAccessibleRoles();
    markEveryKeyRepeat();
    setObjectName(plan.name);
    setWindowTitle(translatedText(plan.name, plan.caption));
    setWindowFlags(windowFlagsFor(border));
    // Where the program draws its own title bar, the backdrop still has none.
    if (border != Border::Backdrop)
        TitleStrip::addTo(*this);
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
    if (border == Border::Backdrop)
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &Screen::noteKeyboardWindow);
}

void Screen::keepOutOfWindowLists() {
    // Qt names no window state for this. Qt merges the states it sets itself into those already
    // on an unmapped window, so these must be there before the map, when the window manager
    // reads them; a window manager drops the property again whenever the window is withdrawn.
    // The window type stays NORMAL: a DESKTOP window is put by window managers into a layer of
    // its own under everything, kept on every workspace and, by some, handed their own desktop
    // menu on a click, whereas the backdrop is to hide the desktop and answer clicks itself.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t* connection = x11->connection();
    const std::array<xcb_atom_t, 2> states{internedAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                           internedAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(winId()),
                        internedAtom(connection, "_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(states.size()), states.data());
    xcb_flush(connection);
}

void Screen::noteKeyboardWindow(QWindow* window) {
    if (!window || window == windowHandle() || window->type() == Qt::Popup ||
        window->type() == Qt::ToolTip)
        return;
    keyboardWindow_ = window;
}

void Screen::bringBackKeyboardWindow() {
    QWidget* target = keyboardWindow_ ? widgetOf(keyboardWindow_) : nullptr;
    if (!target || !target->isVisible()) {
        // Closed since: any screen still open stands in for it.
        target = nullptr;
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget != this && widget->isVisible() && widget->isWindow() &&
                !(widget->windowType() == Qt::Popup || widget->windowType() == Qt::ToolTip))
                target = widget;
    }
    if (!target)
        return;
    if (target->windowState() & Qt::WindowMinimized)
        target->setWindowState(target->windowState() & ~Qt::WindowMinimized);
    target->raise();
    giveKeyboardTo(target);
}

void Screen::mousePressEvent(QMouseEvent* event) {
    // The pupil must never be left on the bare backdrop, say after iconifying the drill.
    if (border_ == Border::Backdrop) {
        bringBackKeyboardWindow();
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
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

void Screen::announce(const QString& text) {
    if (!announcement_) {
        announcement_ = new QWidget(client_);
        markAsNotification(*announcement_);
        // A pixel in the corner that shows nothing and takes no click or key.
        announcement_->setGeometry(0, 0, 1, 1);
        announcement_->setAttribute(Qt::WA_TransparentForMouseEvents);
        announcement_->setFocusPolicy(Qt::NoFocus);
    }
    // Shown anew, the same words again ("Wrong" after "Wrong") are heard again.
    announcement_->hide();
    announcement_->setAccessibleName(text);
    announcement_->show();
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
    // Sent before the window is mapped.
    if (border_ == Border::Backdrop && !event->spontaneous())
        keepOutOfWindowLists();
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
