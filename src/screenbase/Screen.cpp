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
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QShowEvent>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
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

// A window manager answers this within a round trip or two; one that stalls must not hold up
// the screen for longer than a blink.
constexpr int kFrameAnswerMilliseconds = 200;

bool windowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, root, internedAtom(connection, "_NET_SUPPORTED"),
                         XCB_ATOM_ATOM, 0, 4096),
        nullptr);
    bool supported = false;
    if (reply && reply->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / 4;
        supported = std::find(atoms, atoms + count, atom) != atoms + count;
    }
    std::free(reply);
    return supported;
}

std::optional<xcb_window_t> windowProperty(xcb_connection_t* connection, xcb_window_t window,
                                           const char* name) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, window, internedAtom(connection, name), XCB_ATOM_WINDOW, 0,
                         1),
        nullptr);
    std::optional<xcb_window_t> value;
    if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 4)
        value = *static_cast<const xcb_window_t*>(xcb_get_property_value(reply));
    std::free(reply);
    return value;
}

// xfwm4 maximises a window whose frame is at least the work area in both directions when it
// is mapped. Others differ: icewm, for one, keeps a client that is grown later within the work
// area, so that one mapped smaller would stay smaller.
bool maximisesOnMap(xcb_connection_t* connection, xcb_window_t root) {
    const std::optional<xcb_window_t> check =
        windowProperty(connection, root, "_NET_SUPPORTING_WM_CHECK");
    if (!check)
        return false;
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        connection,
        xcb_get_property(connection, 0, *check, internedAtom(connection, "_NET_WM_NAME"),
                         internedAtom(connection, "UTF8_STRING"), 0, 64),
        nullptr);
    bool xfwm4 = false;
    if (reply && reply->format == 8)
        xfwm4 = QByteArray(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply))
                    .compare("Xfwm4", Qt::CaseInsensitive) == 0;
    std::free(reply);
    return xfwm4;
}

// The frame a window manager will put around the not yet mapped window, as it answers
// _NET_REQUEST_FRAME_EXTENTS; nothing where no window manager runs or none answers in time.
std::optional<QMargins> promisedFrame(xcb_window_t window) {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    xcb_get_geometry_reply_t* geometry =
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr);
    if (!geometry)
        return std::nullopt;
    const xcb_window_t root = geometry->root;
    std::free(geometry);
    if (!maximisesOnMap(connection, root))
        return std::nullopt;
    const xcb_atom_t request = internedAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    const xcb_atom_t extents = internedAtom(connection, "_NET_FRAME_EXTENTS");
    if (request == XCB_ATOM_NONE || !windowManagerSupports(connection, root, request))
        return std::nullopt;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = request;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The answer is a property on the window; its change notice belongs to Qt's event queue.
    const QDeadlineTimer deadline(kFrameAnswerMilliseconds);
    while (true) {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4),
            nullptr);
        std::optional<QMargins> frame;
        if (reply && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
            // left, right, top, bottom
            const auto* sides = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
            frame = QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                             static_cast<int>(sides[1]), static_cast<int>(sides[3]));
        }
        std::free(reply);
        if (frame || deadline.hasExpired())
            return frame;
        QThread::msleep(2);
    }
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
    if (firstShow && centring_ != Centring::None && border_ != Border::Backdrop)
        mapSmallerWhereFrameWouldNotFit();
    show();
    // Without a window manager the window is its own frame, known now; with one, event()
    // centres again when the frame arrives.
    if (firstShow && centring_ != Centring::None)
        centre(centring_);
    raise();
    activateWindow();
}

void Screen::mapSmallerWhereFrameWouldNotFit() {
    const QScreen* display = screen();
    if (!display)
        return;
    layout_->activate();
    const QSize full = size();
    const std::optional<QMargins> frame = promisedFrame(static_cast<xcb_window_t>(winId()));
    if (!frame)
        return;
    const QSize work = display->availableGeometry().size();
    const QSize outer = full.grownBy(*frame);
    // xfwm4 would maximise the window and then hold it there with its borders off the display;
    // one mapped smaller and grown once framed is left where the placement puts it.
    // Larger in one direction alone, a window is placed as it is.
    if (outer.width() < work.width() || outer.height() < work.height())
        return;
    const QSize small = full.boundedTo(work.shrunkBy(*frame) - QSize(1, 1));
    fullSize_ = full;
    growth_ = Growth::MappedSmaller;
    layout_->setSizeConstraint(QLayout::SetNoConstraint);
    setMinimumSize(small);
    setMaximumSize(full);
    resize(small);
}

void Screen::growToFullSize() {
    growth_ = Growth::Growing;
    setFixedSize(fullSize_);
    layout_->setSizeConstraint(QLayout::SetFixedSize);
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
    // While growing, the window manager has yet to report the size asked for.
    const QSize outer = growth_ == Growth::Growing ? fullSize_.grownBy(frameMargins())
                        : isVisible()              ? frameGeometry().size()
                                                   : size();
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
        centring_ != Centring::None) {
        // A window manager may have framed the window before the first centring saw it.
        if (growth_ == Growth::MappedSmaller && !frameMargins().isNull()) {
            growToFullSize();
            centre(centring_);
        } else if (frameMargins() != centredWithFrame_) {
            centre(centring_);
        } else if (growth_ == Growth::Growing && size() == fullSize_) {
            // The frame may have grown about its centre or its top-left; either way it is placed
            // again at its full size.
            growth_ = Growth::None;
            centre(centring_);
        }
    }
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
