#include "platform/KeyboardReturn.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

namespace numbrook {

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T* value) {
    return Reply<T>(value, &std::free);
}

bool takesKeyboard(const QWidget* w, const QWidget* closing) {
    if (!w || w == closing || !w->isWindow() || !w->isVisible() || w->isMinimized() ||
        !w->windowHandle())
        return false;
    if (w->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return false;
    switch (w->windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
        return false;
    default:
        return true;
    }
}

xcb_connection_t* xConnection() {
    if (const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        return x11->connection();
    return nullptr;
}

// Of the windows, the one highest in the X server's stacking order: each is found among the
// root window's children through its own top-level ancestor, a window manager's frame where one
// runs.
QWidget* topmostOnX(xcb_connection_t* connection, const std::vector<QWidget*>& windows) {
    QWidget* top = nullptr;
    long topPosition = -1;
    std::vector<xcb_window_t> stacking;
    for (QWidget* w : windows) {
        xcb_window_t window = static_cast<xcb_window_t>(w->winId());
        // A frame lies a level or two under the root; the walk stops there.
        for (int depth = 0; depth < 8; ++depth) {
            auto tree = reply(
                xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
            if (!tree)
                break;
            if (tree->parent == tree->root || tree->parent == XCB_NONE) {
                if (stacking.empty()) {
                    auto rootTree = reply(xcb_query_tree_reply(
                        connection, xcb_query_tree(connection, tree->root), nullptr));
                    if (rootTree) {
                        const xcb_window_t* first = xcb_query_tree_children(rootTree.get());
                        stacking.assign(first,
                                        first + xcb_query_tree_children_length(rootTree.get()));
                    }
                }
                for (std::size_t i = 0; i < stacking.size(); ++i)
                    if (stacking[i] == window && long(i) > topPosition) {
                        topPosition = long(i);
                        top = w;
                    }
                break;
            }
            window = tree->parent;
        }
    }
    return top;
}

bool windowManagerRuns(xcb_connection_t* connection, xcb_window_t root) {
    const char name[] = "_NET_SUPPORTING_WM_CHECK";
    auto atom = reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, std::strlen(name), name), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return false;
    auto value = reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    return value && xcb_get_property_value_length(value.get()) == 4;
}

} // namespace

void returnKeyboardToTopWindow(const QWidget* closing) {
    std::vector<QWidget*> candidates;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (takesKeyboard(w, closing))
            candidates.push_back(w);
    if (candidates.empty())
        return;

    xcb_connection_t* connection = xConnection();
    QWidget* target = nullptr;
    if (connection) {
        target = topmostOnX(connection, candidates);
    } else if (takesKeyboard(QApplication::activeWindow(), closing)) {
        target = QApplication::activeWindow();
    }
    if (!target)
        target = candidates.front();
    giveKeyboardTo(target);
}

void giveKeyboardTo(QWidget* window) {
    window->activateWindow();
    xcb_connection_t* connection = xConnection();
    if (!connection || !window->windowHandle())
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    auto tree = reply(xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr));
    if (!tree || windowManagerRuns(connection, tree->root))
        return;
    // A window not yet on the screen cannot take the focus (the server answers BadMatch); Qt
    // activates it once it is mapped.
    auto attributes = reply(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, id), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return;
    // Qt sets the focus with the time of the last event it saw, and the server ignores a
    // request older than its own last change of focus, which a box's unmapping may just have been.
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, id, XCB_CURRENT_TIME);
    xcb_flush(connection);
}

} // namespace numbrook
