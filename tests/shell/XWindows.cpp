#include "XWindows.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace numbrook::testing {

namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&std::free)>;
template <typename T> Reply<T> reply(T* value) {
    return Reply<T>(value, &std::free);
}

} // namespace

XWindows::XWindows(const QByteArray& display) {
    int screenNumber = 0;
    connection_ = xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber);
    if (xcb_connection_has_error(connection_))
        return;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    root_ = screens.data->root;
    size_ = QSize(screens.data->width_in_pixels, screens.data->height_in_pixels);
}

XWindows::~XWindows() {
    xcb_disconnect(connection_);
}

bool XWindows::isOpen() const {
    return root_ != XCB_NONE;
}

QSize XWindows::displaySize() const {
    return size_;
}

xcb_atom_t XWindows::atom(const char* name) const {
    auto answer = reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
    return answer ? answer->atom : xcb_atom_t{XCB_ATOM_NONE};
}

QByteArray XWindows::property(xcb_window_t window, xcb_atom_t name, xcb_atom_t type) const {
    auto answer = reply(xcb_get_property_reply(
        connection_, xcb_get_property(connection_, 0, window, name, type, 0, 1024), nullptr));
    if (!answer || answer->type == XCB_ATOM_NONE)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(answer.get())),
                      xcb_get_property_value_length(answer.get()));
}

QRect XWindows::workArea() const {
    const QByteArray area = property(root_, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL);
    if (area.size() < qsizetype(4 * sizeof(std::uint32_t)))
        return QRect(QPoint(0, 0), size_);
    std::uint32_t first[4];
    std::memcpy(first, area.constData(), sizeof first);
    return QRect(int(first[0]), int(first[1]), int(first[2]), int(first[3]));
}

std::vector<xcb_window_t> XWindows::clientList() const {
    const QByteArray list = property(root_, atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW);
    std::vector<xcb_window_t> windows(list.size() / sizeof(xcb_window_t));
    std::memcpy(windows.data(), list.constData(), windows.size() * sizeof(xcb_window_t));
    return windows;
}

QStringList XWindows::atomNames(xcb_window_t window, const char* name) const {
    const QByteArray value = property(window, atom(name), XCB_ATOM_ATOM);
    QStringList names;
    for (qsizetype at = 0; at + qsizetype(sizeof(xcb_atom_t)) <= value.size();
         at += sizeof(xcb_atom_t)) {
        xcb_atom_t each = XCB_ATOM_NONE;
        std::memcpy(&each, value.constData() + at, sizeof each);
        auto answer = reply(
            xcb_get_atom_name_reply(connection_, xcb_get_atom_name(connection_, each), nullptr));
        if (answer)
            names << QString::fromLatin1(xcb_get_atom_name_name(answer.get()),
                                         xcb_get_atom_name_name_length(answer.get()));
    }
    return names;
}

bool XWindows::isMapped(xcb_window_t window) const {
    auto answer = reply(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    return answer && answer->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::vector<xcb_window_t> XWindows::children(xcb_window_t window) const {
    auto tree =
        reply(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* first = xcb_query_tree_children(tree.get());
    return {first, first + xcb_query_tree_children_length(tree.get())};
}

void XWindows::collect(xcb_window_t window, xcb_window_t frame, int stackPosition, qint64 pid,
                       int depth, std::vector<XWindow>& found) const {
    auto attributes = reply(xcb_get_window_attributes_reply(
        connection_, xcb_get_window_attributes(connection_, window), nullptr));
    if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE)
        return;
    const QByteArray ownerPid = property(window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL);
    quint32 owner = 0;
    if (ownerPid.size() == 4)
        std::memcpy(&owner, ownerPid.constData(), sizeof owner);
    // icewm names itself the owner of the frames it puts around other programs' windows, so a
    // window of another process may still hold one of ours.
    if (ownerPid.size() == 4 && owner == pid) {
        // Menus and tool tips are not windows of their own for the pupil. (icewm's frames are
        // override-redirect too: only the program's own windows are passed over for it.)
        if (attributes->override_redirect)
            return;
        XWindow w;
        w.client = window;
        w.frame = frame;
        w.stackPosition = stackPosition;
        QByteArray name = property(window, atom("_NET_WM_NAME"), atom("UTF8_STRING"));
        if (name.isNull())
            name = property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        w.caption = QString::fromUtf8(name);
        auto clientGeometry = reply(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, window), nullptr));
        auto origin = reply(xcb_translate_coordinates_reply(
            connection_, xcb_translate_coordinates(connection_, window, root_, 0, 0), nullptr));
        auto frameGeometry = reply(
            xcb_get_geometry_reply(connection_, xcb_get_geometry(connection_, frame), nullptr));
        if (!clientGeometry || !origin || !frameGeometry)
            return;
        w.clientRect =
            QRect(origin->dst_x, origin->dst_y, clientGeometry->width, clientGeometry->height);
        const int border = frameGeometry->border_width;
        w.frameRect = QRect(frameGeometry->x, frameGeometry->y, frameGeometry->width + 2 * border,
                            frameGeometry->height + 2 * border);
        found.push_back(w);
        return;
    }
    // A window manager puts each client one or two levels down inside its frame.
    if (depth < 3)
        for (xcb_window_t child : children(window))
            collect(child, frame, stackPosition, pid, depth + 1, found);
}

std::vector<XWindow> XWindows::windowsOf(qint64 pid) const {
    std::vector<XWindow> found;
    const std::vector<xcb_window_t> topLevels = children(root_);
    for (std::size_t i = 0; i < topLevels.size(); ++i)
        collect(topLevels[i], topLevels[i], static_cast<int>(i), pid, 0, found);
    return found;
}

bool XWindows::shows(qint64 pid, const QString& caption) const {
    for (const XWindow& w : windowsOf(pid))
        if (w.caption == caption)
            return true;
    return false;
}

xcb_window_t XWindows::inputFocus() const {
    auto focus =
        reply(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
    if (!focus || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return XCB_NONE;
    return focus->focus;
}

xcb_window_t XWindows::activeWindow() const {
    const QByteArray value = property(root_, atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW);
    if (value.size() != 4)
        return XCB_NONE;
    xcb_window_t window = XCB_NONE;
    std::memcpy(&window, value.constData(), sizeof window);
    return window;
}

bool XWindows::windowManagerRuns() const {
    return property(root_, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW).size() == 4;
}

QColor XWindows::pixelAt(QPoint at) const {
    auto image = reply(xcb_get_image_reply(
        connection_,
        xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, at.x(), at.y(), 1, 1, ~0u),
        nullptr));
    if (!image || xcb_get_image_data_length(image.get()) < 4)
        return {};
    // A 24-bit true-colour screen holds each pixel as blue, green, red and a spare byte.
    const uint8_t* pixel = xcb_get_image_data(image.get());
    return QColor(pixel[2], pixel[1], pixel[0]);
}

QImage XWindows::picture(const QRect& area) const {
    auto image = reply(
        xcb_get_image_reply(connection_,
                            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, area.x(),
                                          area.y(), area.width(), area.height(), ~0u),
                            nullptr));
    const std::size_t bytes = std::size_t(area.width()) * area.height() * 4;
    if (!image || std::size_t(xcb_get_image_data_length(image.get())) < bytes)
        return {};
    // A 24-bit true-colour screen keeps four bytes a pixel, the spare one last.
    return QImage(xcb_get_image_data(image.get()), area.width(), area.height(), area.width() * 4,
                  QImage::Format_RGB32)
        .copy();
}

} // namespace numbrook::testing
