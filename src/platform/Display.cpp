#include "platform/Display.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QPluginLoader>
#include <QStringList>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <sys/socket.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace numbrook {

namespace {

// A local server answers within milliseconds; one that has not answered after this long is
// taken for stalled, as Qt would otherwise wait for it for ever.
constexpr auto kAnswerTime = std::chrono::seconds(5);

enum class Answer { Yes, No, Silent };

std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The value of Qt's own command-line option `-name value` (also written with two dashes).
std::string option(int argc, char* argv[], const char* name) {
    for (int i = 1; i + 1 < argc; ++i) {
        const char* arg = argv[i];
        if (arg[0] == '-' && arg[1] == '-')
            ++arg;
        if (arg[0] == '-' && std::strcmp(arg + 1, name) == 0)
            return argv[i + 1];
    }
    return "";
}

// Platform names in the order Qt tries them, each without its ":options" part.
std::vector<std::string> platformsQtTries(int argc, char* argv[]) {
    std::string list = option(argc, argv, "platform");
    if (list.empty())
        list = environment("QT_QPA_PLATFORM");
    if (list.empty()) {
        // Qt 6 prefers Wayland as soon as either variable speaks of it, falling back to X.
        const bool wayland = std::getenv("WAYLAND_DISPLAY") != nullptr ||
                             environment("XDG_SESSION_TYPE") == "wayland";
        return wayland ? std::vector<std::string>{"wayland", "xcb"}
                       : std::vector<std::string>{"xcb"};
    }
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t end = list.find(';', start);
        if (end == std::string::npos)
            end = list.size();
        const std::string entry = list.substr(start, end - start);
        names.push_back(entry.substr(0, entry.find(':')));
        start = end + 1;
    }
    return names;
}

// The folders Qt looks in for platform plugins, in its own order of preference.
QStringList platformPluginFolders(int argc, char* argv[]) {
    QStringList folders;
    if (const std::string given = option(argc, argv, "platformpluginpath"); !given.empty())
        folders << QFile::decodeName(given.c_str());
    if (const std::string given = environment("QT_QPA_PLATFORM_PLUGIN_PATH"); !given.empty())
        folders << QFile::decodeName(given.c_str());
    for (const QString& path : QFile::decodeName(environment("QT_PLUGIN_PATH").c_str())
                                   .split(QDir::listSeparator(), Qt::SkipEmptyParts))
        folders << path + QStringLiteral("/platforms");
    folders << QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms");
    return folders;
}

// The names the installed platform plugins answer to, as Qt reads them from each plugin's
// metadata (its "Keys"), in lower case as Qt compares them. Reading the metadata does not load
// the plugin.
QStringList installedPlatforms(int argc, char* argv[]) {
    QStringList names;
    for (const QString& folder : platformPluginFolders(argc, argv)) {
        const QDir dir(folder);
        for (const QString& file : dir.entryList(QDir::Files)) {
            const QPluginLoader plugin(dir.filePath(file));
            const QJsonObject metaData = plugin.metaData();
            if (!metaData.value(QStringLiteral("IID"))
                     .toString()
                     .startsWith(QLatin1String("org.qt-project.Qt.QPA.QPlatformIntegration")))
                continue;
            const QJsonArray keys =
                metaData.value(QStringLiteral("MetaData")).toObject().value("Keys").toArray();
            for (const auto& key : keys)
                names << key.toString().toLower();
        }
    }
    return names;
}

// Runs the question on a thread of its own: a server that takes the connection and then says
// nothing must not hold up the start.
Answer askWithinAnswerTime(std::function<bool()> question) {
    auto answer = std::make_shared<std::promise<bool>>();
    std::future<bool> reply = answer->get_future();
    std::thread([answer, question = std::move(question)] {
        answer->set_value(question());
    }).detach();
    if (reply.wait_for(kAnswerTime) == std::future_status::timeout)
        return Answer::Silent;
    return reply.get() ? Answer::Yes : Answer::No;
}

bool xServerAccepts(const std::string& name) {
    xcb_connection_t* connection = xcb_connect(name.c_str(), nullptr);
    const bool accepted = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return accepted;
}

// Connects to the compositor's socket and waits for its reply to wl_display.sync, the first
// request every client may send.
bool compositorAnswers(const std::string& socketPath) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (socketPath.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool answered = false;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        // Object 1 (the display), message size 12 and opcode 0 (sync), new callback object 2.
        const std::uint32_t sync[3] = {1, (12u << 16) | 0u, 2};
        char reply[8];
        answered = send(fd, sync, sizeof sync, MSG_NOSIGNAL) == sizeof sync &&
                   recv(fd, reply, sizeof reply, MSG_WAITALL) == sizeof reply;
    }
    close(fd);
    return answered;
}

std::string describeX(int argc, char* argv[]) {
    std::string name = option(argc, argv, "display");
    if (name.empty())
        name = environment("DISPLAY");
    if (name.empty())
        return "display (DISPLAY is not set)";
    switch (askWithinAnswerTime([name] { return xServerAccepts(name); })) {
    case Answer::Yes:
        return "";
    case Answer::No:
        break;
    case Answer::Silent:
        return "display " + name + " (no answer)";
    }
    return "display " + name;
}

std::string describeWayland() {
    std::string name = environment("WAYLAND_DISPLAY");
    if (name.empty())
        name = "wayland-0";
    if (std::getenv("WAYLAND_SOCKET"))
        return ""; // a socket handed over by the parent: nothing to look up
    std::string path = name;
    if (name.front() != '/') {
        const std::string runtime = environment("XDG_RUNTIME_DIR");
        if (runtime.empty())
            return "Wayland display " + name + " (XDG_RUNTIME_DIR is not set)";
        path = runtime + "/" + name;
    }
    switch (askWithinAnswerTime([path] { return compositorAnswers(path); })) {
    case Answer::Yes:
        return "";
    case Answer::No:
        break;
    case Answer::Silent:
        return "Wayland display " + name + " (no answer)";
    }
    return "Wayland display " + name;
}

} // namespace

std::optional<std::string> unreachableDisplay(int argc, char* argv[]) {
    std::optional<QStringList> installed; // read at the first name, if there is one
    std::string tried;
    bool lastCouldNotOpen = false;
    for (const std::string& platform : platformsQtTries(argc, argv)) {
        if (platform.empty())
            continue;
        if (!installed)
            installed = installedPlatforms(argc, argv);
        // Qt passes over a name no installed plugin answers to and tries the next one; with
        // none left it aborts.
        const QString key = QString::fromStdString(platform).toLower();
        if (!installed->contains(key)) {
            tried += (tried.empty() ? "" : " or ") + ("unknown window system '" + platform + "'");
            lastCouldNotOpen = false;
            continue;
        }
        std::string problem;
        if (key == QLatin1String("xcb"))
            problem = describeX(argc, argv);
        else if (key.startsWith(QLatin1String("wayland")))
            problem = describeWayland();
        else
            return std::nullopt; // offscreen, eglfs, vnc ...: nothing to connect to here
        if (problem.empty())
            return std::nullopt;
        tried += lastCouldNotOpen ? " or " + problem
                                  : (tried.empty() ? "" : " or ") + ("cannot open " + problem);
        lastCouldNotOpen = true;
    }
    if (tried.empty())
        return std::nullopt;
    return tried;
}

bool windowSystemKeepsWindowsBehind() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace numbrook
