// Start-up and peak memory of the real program against a bare Qt window with a menu bar, both
// watched from outside on the X server named by DISPLAY (scripts/bench.sh starts a private Xvfb).
//
// A run starts the clock just before the program is spawned and stops it when the X server
// reports that the program's top-level window with the expected caption is mapped and that
// everything inside it has been drawn since it was mapped. Drawing is seen through the DAMAGE
// extension: every rectangle a client draws into the window is reported, so "painted" means the
// reported rectangles cover the whole window. The program is killed at that moment and its peak
// resident memory read from wait4(). Runs of the two programs alternate so that both see the
// same state of the machine.
//
// Run: startup_bench [--runs N] [--trace] NUMBROOK BARE_WINDOW

#include "Ratio.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRunTimeout = std::chrono::seconds(20);
constexpr int kWarmUpRuns = 2;

struct Program {
    std::string label;
    std::string path;
    std::string caption;
};

struct Run {
    double windowMs = 0;  // first top-level window created
    double mappedMs = 0;  // the captioned window mapped
    double paintedMs = 0; // ... and drawn all over
    double maxRssMiB = 0;
};

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// One top-level window of the program under watch.
struct Window {
    int width = 0;
    int height = 0;
    bool mapped = false;
    std::string caption;
    std::vector<unsigned char> drawn; // one flag a pixel, since the window was mapped
    long drawnCount = 0;

    void resetDrawn() {
        drawn.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
        drawnCount = 0;
    }
    void markDrawn(int x, int y, int w, int h) {
        const int x1 = std::min(width, x + w);
        const int y1 = std::min(height, y + h);
        for (int row = std::max(0, y); row < y1; ++row)
            for (int col = std::max(0, x); col < x1; ++col) {
                unsigned char& flag = drawn[static_cast<std::size_t>(row) * width + col];
                drawnCount += flag == 0;
                flag = 1;
            }
    }
    bool drawnAllOver() const { return width > 0 && drawnCount == long{width} * height; }
};

class XServerWatch {
public:
    XServerWatch() {
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_))
            fail("cannot connect to the X server named by DISPLAY");
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber; ++i)
            xcb_screen_next(&screens);
        root_ = screens.data->root;

        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(connection_,
                                            xcb_damage_query_version(connection_, 1, 1), nullptr));

        netWmName_ = atom("_NET_WM_NAME");
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~XServerWatch() { xcb_disconnect(connection_); }
    XServerWatch(const XServerWatch&) = delete;
    XServerWatch& operator=(const XServerWatch&) = delete;

    // Prints every event of every run with its time, and compares the window the run stopped
    // at with itself half a second later, to show that the stop came at a whole first frame.
    // The program then lives half a second longer, which raises its peak memory.
    void setTrace(bool on) { trace_ = on; }

    Run run(const Program& program, const std::vector<std::string>& environment) {
        drainEvents();
        windows_.clear();

        std::vector<char*> envp;
        for (const std::string& entry : environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.path.c_str()), nullptr};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);

        Run run;
        const Clock::time_point start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, program.path.c_str(), &files, nullptr, argv, envp.data()) != 0)
            fail("cannot start " + program.path);
        posix_spawn_file_actions_destroy(&files);

        bool sawWindow = false;
        bool done = false;
        while (!done) {
            if (Clock::now() - start > kRunTimeout) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                fail(program.label + ": no painted window captioned '" + program.caption +
                     "' within the time limit");
            }
            std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(
                xcb_poll_for_event(connection_), &free);
            if (!event) {
                if (xcb_connection_has_error(connection_))
                    fail("lost the X server");
                pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
                poll(&fd, 1, 5);
                continue;
            }
            const auto type = static_cast<uint8_t>(event->response_type & 0x7f);
            if (trace_)
                traceEvent(start, event.get());
            if (type == XCB_CREATE_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event.get());
                if (e->parent != root_)
                    continue;
                if (!sawWindow) {
                    sawWindow = true;
                    run.windowMs = msSince(start);
                }
                watch(e->window, e->width, e->height);
            } else if (type == XCB_CONFIGURE_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event.get());
                if (Window* w = find(e->window);
                    w && (w->width != e->width || w->height != e->height)) {
                    w->width = e->width;
                    w->height = e->height;
                    w->resetDrawn();
                }
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
                if (Window* w = find(e->window)) {
                    w->mapped = true;
                    w->resetDrawn();
                    w->caption = captionOf(e->window);
                    if (w->caption == program.caption)
                        run.mappedMs = msSince(start);
                }
            } else if (type == XCB_UNMAP_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_unmap_notify_event_t*>(event.get());
                if (Window* w = find(e->window))
                    w->mapped = false;
            } else if (type == XCB_PROPERTY_NOTIFY) {
                const auto* e = reinterpret_cast<xcb_property_notify_event_t*>(event.get());
                Window* w = find(e->window);
                if (w && (e->atom == XCB_ATOM_WM_NAME || e->atom == netWmName_)) {
                    const bool before = w->caption == program.caption;
                    w->caption = captionOf(e->window);
                    if (w->mapped && !before && w->caption == program.caption)
                        run.mappedMs = msSince(start);
                    done = w->mapped && w->caption == program.caption && w->drawnAllOver();
                }
            } else if (type == damageEvent_) {
                const auto* e = reinterpret_cast<xcb_damage_notify_event_t*>(event.get());
                Window* w = find(e->drawable);
                if (w && w->mapped) {
                    w->markDrawn(e->area.x, e->area.y, e->area.width, e->area.height);
                    done = w->caption == program.caption && w->drawnAllOver();
                }
            }
        }
        run.paintedMs = msSince(start);
        if (trace_)
            checkComplete(program);

        kill(pid, SIGKILL);
        int status = 0;
        rusage usage{};
        while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
        }
        run.maxRssMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
        if (run.mappedMs == 0)
            run.mappedMs = run.paintedMs;
        return run;
    }

private:
    [[noreturn]] static void fail(const std::string& why) {
        std::fprintf(stderr, "startup_bench: %s\n", why.c_str());
        std::exit(1);
    }

    xcb_atom_t atom(const char* name) {
        auto* reply = xcb_intern_atom_reply(
            connection_,
            xcb_intern_atom(connection_, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
        return result;
    }

    void watch(xcb_window_t window, int width, int height) {
        Window& w = windows_[window];
        w.width = width;
        w.height = height;
        w.resetDrawn();
        // Raw rectangles: one event for every drawing, none merged away, no need to acknowledge.
        xcb_damage_create(connection_, xcb_generate_id(connection_), window,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(connection_, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }

    Window* find(xcb_window_t window) {
        auto it = windows_.find(window);
        return it == windows_.end() ? nullptr : &it->second;
    }

    std::string captionOf(xcb_window_t window) {
        for (xcb_atom_t property : {netWmName_, xcb_atom_t{XCB_ATOM_WM_NAME}}) {
            auto* reply =
                xcb_get_property_reply(connection_,
                                       xcb_get_property(connection_, 0, window, property,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                       nullptr);
            std::string text;
            if (reply && reply->format == 8)
                text.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                            static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            free(reply);
            if (!text.empty())
                return text;
        }
        return {};
    }

    void drainEvents() {
        // The previous program's windows go when the server notices it has gone.
        const Clock::time_point quietFrom = Clock::now();
        while (Clock::now() - quietFrom < std::chrono::milliseconds(50)) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_))
                free(event);
            usleep(5000);
        }
    }

    void traceEvent(Clock::time_point start, const xcb_generic_event_t* event) {
        const auto type = static_cast<uint8_t>(event->response_type & 0x7f);
        const double at = msSince(start);
        if (type == XCB_CREATE_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            std::printf("%8.2f create  0x%x parent 0x%x %dx%d\n", at, e->window, e->parent,
                        e->width, e->height);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            std::printf("%8.2f map     0x%x\n", at, e->window);
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            std::printf("%8.2f config  0x%x %d,%d %dx%d\n", at, e->window, e->x, e->y, e->width,
                        e->height);
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_property_notify_event_t*>(event);
            std::printf("%8.2f prop    0x%x atom %u\n", at, e->window, e->atom);
        } else if (type == damageEvent_) {
            const auto* e = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            std::printf("%8.2f damage  0x%x %d,%d %dx%d\n", at, e->drawable, e->area.x, e->area.y,
                        e->area.width, e->area.height);
        } else {
            std::printf("%8.2f event %u\n", at, type);
        }
    }

    std::vector<uint8_t> image(xcb_window_t window, const Window& w) {
        auto* reply = xcb_get_image_reply(
            connection_,
            xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                          static_cast<uint16_t>(w.width), static_cast<uint16_t>(w.height), ~0u),
            nullptr);
        std::vector<uint8_t> pixels;
        if (reply)
            pixels.assign(xcb_get_image_data(reply),
                          xcb_get_image_data(reply) + xcb_get_image_data_length(reply));
        free(reply);
        return pixels;
    }

    void checkComplete(const Program& program) {
        for (auto& [id, w] : windows_) {
            if (!w.mapped || w.caption != program.caption)
                continue;
            const std::vector<uint8_t> first = image(id, w);
            const Clock::time_point stop = Clock::now();
            while (Clock::now() - stop < std::chrono::milliseconds(500)) {
                if (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                    traceEvent(stop, event);
                    free(event);
                } else {
                    usleep(1000);
                }
            }
            const std::vector<uint8_t> later = image(id, w);
            if (later.empty() || later.size() != first.size()) {
                std::printf("window 0x%x is gone half a second after the stop\n", id);
                continue;
            }
            // A focus frame drawn once the window is active is expected; more is a sign that the
            // stop came before the first frame was whole.
            int differing = 0;
            int left = w.width, top = w.height, right = -1, bottom = -1;
            for (std::size_t i = 0; i + 4 <= first.size(); i += 4) {
                if (std::memcmp(&first[i], &later[i], 4) == 0)
                    continue;
                const int pixel = static_cast<int>(i / 4);
                const int x = pixel % w.width;
                const int y = pixel / w.width;
                ++differing;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
            if (differing == 0)
                std::printf("window 0x%x looks the same half a second after the stop\n", id);
            else
                std::printf("window 0x%x: %d pixels differ half a second after the stop, within "
                            "%d,%d to %d,%d\n",
                            id, differing, left, top, right, bottom);
        }
    }

    bool trace_ = false;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageEvent_ = 0;
    xcb_atom_t netWmName_ = XCB_ATOM_NONE;
    std::map<xcb_window_t, Window> windows_;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::vector<double> field(const std::vector<Run>& runs, double Run::*member) {
    std::vector<double> values;
    for (const Run& run : runs)
        values.push_back(run.*member);
    return values;
}

// The caller's environment without a platform override, with a home, runtime directory and
// sound driver of the benchmark's own, so nothing outside the run is read or needed.
std::vector<std::string> programEnvironment(const std::filesystem::path& home) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name != "QT_QPA_PLATFORM" && name != "HOME" && name != "XDG_RUNTIME_DIR" &&
            name != "SDL_AUDIODRIVER")
            environment.push_back(text);
    }
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    environment.push_back("HOME=" + home.string());
    environment.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
    environment.push_back("SDL_AUDIODRIVER=dummy");
    return environment;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 21;
    bool trace = false;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--trace")
            trace = true;
        else if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else
            paths.push_back(arg);
    }
    if (paths.size() != 2 || !std::getenv("DISPLAY")) {
        std::fprintf(stderr,
                     "usage: DISPLAY=:n startup_bench [--runs N] [--trace] NUMBROOK BARE_WINDOW\n");
        return 2;
    }
    const Program product{"numbrook", paths[0], "NUMBROOK "};
    const Program bare{"bare Qt window", paths[1], "bare window"};

    char homeTemplate[] = "/tmp/numbrook-bench-XXXXXX";
    if (!mkdtemp(homeTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path home = homeTemplate;
    const std::vector<std::string> environment = programEnvironment(home);

    XServerWatch watch;
    watch.setTrace(trace);
    for (int i = 0; i < kWarmUpRuns; ++i) {
        watch.run(bare, environment);
        watch.run(product, environment);
    }
    std::vector<Run> bareRuns;
    std::vector<Run> productRuns;
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so neither always follows the other.
        if (i % 2 == 0) {
            bareRuns.push_back(watch.run(bare, environment));
            productRuns.push_back(watch.run(product, environment));
        } else {
            productRuns.push_back(watch.run(product, environment));
            bareRuns.push_back(watch.run(bare, environment));
        }
    }
    std::filesystem::remove_all(home);

    std::printf("start-up on X display %s, %d runs of each, alternating, after %d warm-up runs "
                "each; medians\n",
                std::getenv("DISPLAY"), runs, kWarmUpRuns);
    std::printf("%-16s %14s %14s %16s %10s %10s %12s\n", "", "first window", "mapped",
                "painted (ms)", "min", "max", "max RSS MiB");
    for (const auto& [program, results] :
         {std::pair{&bare, &bareRuns}, std::pair{&product, &productRuns}}) {
        const std::vector<double> painted = field(*results, &Run::paintedMs);
        std::printf("%-16s %14.1f %14.1f %16.1f %10.1f %10.1f %12.1f\n", program->label.c_str(),
                    median(field(*results, &Run::windowMs)),
                    median(field(*results, &Run::mappedMs)), median(painted),
                    *std::min_element(painted.begin(), painted.end()),
                    *std::max_element(painted.begin(), painted.end()),
                    median(field(*results, &Run::maxRssMiB)));
    }
    const double timeRatio =
        median(field(productRuns, &Run::paintedMs)) / median(field(bareRuns, &Run::paintedMs));
    const double memoryRatio =
        median(field(productRuns, &Run::maxRssMiB)) / median(field(bareRuns, &Run::maxRssMiB));
    std::printf("\n");
    using numbrook::bench::format;
    numbrook::bench::printRatio(
        "start-up to the first painted window", timeRatio, "bare Qt window with a menu bar",
        format("%.1f ms against %.1f ms", median(field(productRuns, &Run::paintedMs)),
               median(field(bareRuns, &Run::paintedMs))),
        "<= 1.2x", numbrook::bench::verdict(timeRatio <= 1.2));
    numbrook::bench::printRatio(
        "peak memory (max RSS) of those runs", memoryRatio, "bare Qt window with a menu bar",
        format("%.1f MiB against %.1f MiB", median(field(productRuns, &Run::maxRssMiB)),
               median(field(bareRuns, &Run::maxRssMiB))),
        "<= 1.3x", numbrook::bench::verdict(memoryRatio <= 1.3));
    return 0;
}
