#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>
#include <vector>
#include <xcb/xcb.h>

namespace numbrook::testing {

// One top-level window of a program as the X server has it: the program's own (client)
// window and the outermost window around it (the window manager's frame, or the client itself
// when no window manager runs).
struct XWindow {
    xcb_window_t client = XCB_NONE;
    xcb_window_t frame = XCB_NONE;
    QString caption;
    QRect clientRect;       // root coordinates
    QRect frameRect;        // root coordinates
    int stackPosition = -1; // of the frame among the root's children, 0 at the bottom
};

// A connection of the test's own to the X server named by DISPLAY, to look at the program's
// windows from outside: their geometry, stacking and focus, and the colours on the screen.
class XWindows {
public:
    // The server named by DISPLAY, or the one named here.
    explicit XWindows(const QByteArray& display = {});
    ~XWindows();
    XWindows(const XWindows&) = delete;
    XWindows& operator=(const XWindows&) = delete;

    bool isOpen() const;
    QSize displaySize() const;

    // The mapped top-level windows of the process, bottom to top.
    std::vector<XWindow> windowsOf(qint64 pid) const;
    // Whether one of them has exactly this caption.
    bool shows(qint64 pid, const QString& caption) const;
    // The window holding the keyboard focus (XCB_NONE for none or PointerRoot).
    xcb_window_t inputFocus() const;
    // The window manager's _NET_ACTIVE_WINDOW, XCB_NONE without one.
    xcb_window_t activeWindow() const;
    bool windowManagerRuns() const;
    // What the window manager leaves of the display for windows (_NET_WORKAREA), the whole
    // display without one.
    QRect workArea() const;
    // The window manager's _NET_CLIENT_LIST: the windows its taskbar and Alt+Tab may list.
    std::vector<xcb_window_t> clientList() const;
    // The names of the atoms in a window's ATOM-list property (_NET_WM_STATE, ...).
    QStringList atomNames(xcb_window_t window, const char* property) const;
    // Whether the window is mapped (an iconified window is not).
    bool isMapped(xcb_window_t window) const;
    QColor pixelAt(QPoint at) const;
    // What the screen shows in the rectangle (root coordinates).
    QImage picture(const QRect& area) const;

private:
    xcb_atom_t atom(const char* name) const;
    QByteArray property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const;
    std::vector<xcb_window_t> children(xcb_window_t window) const;
    void collect(xcb_window_t window, xcb_window_t frame, int stackPosition, qint64 pid, int depth,
                 std::vector<XWindow>& found) const;

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = XCB_NONE;
    QSize size_;
};

} // namespace numbrook::testing
