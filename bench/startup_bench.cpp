// Start-up and peak memory of the real program against two bare Qt windows (two_windows.cpp),
// measured the way the pupil sees it: from the start of the process until the screen shows the
// whole first screen, the backdrop over the display and the welcome screen on it, all painted.
// Both are watched from outside on the X server named by DISPLAY (scripts/bench.sh starts a
// private Xvfb).
//
// The clock starts just before the program is spawned. The X server's DAMAGE extension reports
// every rectangle drawn anywhere on the screen (one damage object on the root window covers all
// windows on it); the run stops once nothing has been drawn for a quiet interval, and the first
// screen was settled at the last drawing before it. The screen is then read back and compared
// with the settled screen of a warm-up run that waited much longer, so a stop in a pause of a
// slow start-up shows as a run that differs. Peak memory is read from the kernel at every
// drawing (VmHWM), so the figure is the peak up to the settled screen; the peak of the whole
// run, up to the kill after the quiet interval, is shown beside it.
//
// The X server cannot see when main() reaches QApplication: startup_probe.so, preloaded into
// both programs, stamps the clock around QApplication's constructor and writes the stamps to a
// pipe.
//
// Runs of the two programs alternate, so that both see the same state of the machine.
//
// Run: startup_bench [--runs N] [--quiet-ms MS] [--trace] [--save-settled DIR]
//                    PROBE NUMBROOK TWO_WINDOWS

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
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <tuple>
#include <unistd.h>
#include <vector>
#include <xcb/damage.h>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kRunTimeout = std::chrono::seconds(20);
constexpr int kWarmUpRuns = 2;
// The warm-up run that takes the settled screen waits this long for a last change.
constexpr int kReferenceQuietMs = 2000;
constexpr int kProbeFd = 3;

struct Program {
    std::string label;
    std::string path;
};

struct Run {
    double applicationMs = 0; // main() reached QApplication
    double builtMs = 0;       // QApplication built
    double exposedMs = 0;     // first top-level window mapped, so exposed
    double paintedMs = 0;     // first drawing on the screen
    double settledMs = 0;     // last drawing before the quiet interval
    double settledRssMiB = 0; // peak resident memory up to the last drawing
    double endRssMiB = 0;     // peak resident memory of the whole run, read before the kill
    int changes = 0;          // damage rectangles reported
    std::vector<uint8_t> screen;
    std::string differs; // how the screen at the stop differs from the settled one
};

double msSince(Clock::time_point start, Clock::time_point at = Clock::now()) {
    return std::chrono::duration<double, std::milli>(at - start).count();
}

double msFromMonotonicNs(Clock::time_point start, long long ns) {
    const Clock::time_point at{std::chrono::nanoseconds(ns)};
    return msSince(start, at);
}

std::optional<double> peakResidentMiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return std::nullopt;
}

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
        width_ = screens.data->width_in_pixels;
        height_ = screens.data->height_in_pixels;

        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(connection_, &xcb_damage_id);
        if (!damage || !damage->present)
            fail("the X server has no DAMAGE extension");
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        free(xcb_damage_query_version_reply(connection_,
                                            xcb_damage_query_version(connection_, 1, 1), nullptr));
        // Raw rectangles: one event for every drawing anywhere on the screen, none merged away,
        // nothing to acknowledge.
        xcb_damage_create(connection_, xcb_generate_id(connection_), root_,
                          XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(connection_);
    }
    ~XServerWatch() { xcb_disconnect(connection_); }
    XServerWatch(const XServerWatch&) = delete;
    XServerWatch& operator=(const XServerWatch&) = delete;

    void setTrace(bool on) { trace_ = on; }
    int width() const { return width_; }

    Run run(const Program& program, std::vector<std::string> environment, int quietMs) {
        drainEvents();

        int probe[2];
        if (pipe2(probe, O_CLOEXEC) != 0)
            fail("cannot make a pipe");
        environment.push_back("NUMBROOK_STARTUP_PROBE_FD=" + std::to_string(kProbeFd));
        std::vector<char*> envp;
        for (const std::string& entry : environment)
            envp.push_back(const_cast<char*>(entry.c_str()));
        envp.push_back(nullptr);
        char* argv[] = {const_cast<char*>(program.path.c_str()), nullptr};
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_adddup2(&files, probe[1], kProbeFd);

        Run run;
        const Clock::time_point start = Clock::now();
        pid_t pid = 0;
        if (posix_spawn(&pid, program.path.c_str(), &files, nullptr, argv, envp.data()) != 0)
            fail("cannot start " + program.path);
        posix_spawn_file_actions_destroy(&files);
        close(probe[1]);

        std::optional<Clock::time_point> lastChange;
        const auto quiet = std::chrono::milliseconds(quietMs);
        for (;;) {
            const Clock::time_point now = Clock::now();
            if (now - start > kRunTimeout) {
                kill(pid, SIGKILL);
                waitpid(pid, nullptr, 0);
                fail(program.label + ": the screen did not settle within the time limit");
            }
            std::unique_ptr<xcb_generic_event_t, decltype(&free)> event(
                xcb_poll_for_event(connection_), &free);
            if (!event) {
                if (xcb_connection_has_error(connection_))
                    fail("lost the X server");
                if (lastChange && now - *lastChange >= quiet)
                    break;
                pollfd fd{xcb_get_file_descriptor(connection_), POLLIN, 0};
                poll(&fd, 1, 2);
                continue;
            }
            const auto type = static_cast<uint8_t>(event->response_type & 0x7f);
            if (trace_)
                traceEvent(start, event.get());
            if (type == XCB_MAP_NOTIFY && run.exposedMs == 0) {
                run.exposedMs = msSince(start, now);
            } else if (type == damageEvent_ && run.exposedMs > 0) {
                const Clock::time_point at = Clock::now();
                lastChange = at;
                if (run.paintedMs == 0)
                    run.paintedMs = msSince(start, at);
                run.settledMs = msSince(start, at);
                ++run.changes;
                if (const std::optional<double> rss = peakResidentMiB(pid))
                    run.settledRssMiB = *rss;
            }
        }
        run.screen = screenImage();
        // Not wait4()'s maximum: a spawned child counts the memory of the benchmark itself
        // until it has replaced its image.
        run.endRssMiB = peakResidentMiB(pid).value_or(0);

        kill(pid, SIGKILL);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }

        char stamps[128] = {};
        const ssize_t got = read(probe[0], stamps, sizeof stamps - 1);
        close(probe[0]);
        long long enteredNs = 0;
        long long builtNs = 0;
        if (got <= 0 || std::sscanf(stamps, "%lld %lld", &enteredNs, &builtNs) != 2)
            fail(program.label + ": the probe reported no QApplication (was it preloaded?)");
        run.applicationMs = msFromMonotonicNs(start, enteredNs);
        run.builtMs = msFromMonotonicNs(start, builtNs);
        if (trace_)
            std::printf("%8.2f QApplication entered, %.2f built; settled at %.2f after %d "
                        "changes\n",
                        run.applicationMs, run.builtMs, run.settledMs, run.changes);
        return run;
    }

private:
    [[noreturn]] static void fail(const std::string& why) {
        std::fprintf(stderr, "startup_bench: %s\n", why.c_str());
        std::exit(1);
    }

    std::vector<uint8_t> screenImage() {
        auto* reply = xcb_get_image_reply(connection_,
                                          xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP,
                                                        root_, 0, 0, static_cast<uint16_t>(width_),
                                                        static_cast<uint16_t>(height_), ~0u),
                                          nullptr);
        std::vector<uint8_t> pixels;
        if (reply)
            pixels.assign(xcb_get_image_data(reply),
                          xcb_get_image_data(reply) + xcb_get_image_data_length(reply));
        free(reply);
        return pixels;
    }

    void drainEvents() {
        // The previous program's windows go, and the root is redrawn where they were, when the
        // server notices it has gone: wait until the screen has been still for a while.
        Clock::time_point quietFrom = Clock::now();
        while (Clock::now() - quietFrom < std::chrono::milliseconds(100)) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
                free(event);
                quietFrom = Clock::now();
            }
            usleep(2000);
        }
    }

    void traceEvent(Clock::time_point start, const xcb_generic_event_t* event) {
        const auto type = static_cast<uint8_t>(event->response_type & 0x7f);
        const double at = msSince(start);
        if (type == XCB_CREATE_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            std::printf("%8.2f create  0x%x %dx%d\n", at, e->window, e->width, e->height);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            std::printf("%8.2f map     0x%x\n", at, e->window);
        } else if (type == XCB_CONFIGURE_NOTIFY) {
            const auto* e = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            std::printf("%8.2f config  0x%x %d,%d %dx%d\n", at, e->window, e->x, e->y, e->width,
                        e->height);
        } else if (type == damageEvent_) {
            const auto* e = reinterpret_cast<const xcb_damage_notify_event_t*>(event);
            std::printf("%8.2f damage  %d,%d %dx%d\n", at, e->area.x, e->area.y, e->area.width,
                        e->area.height);
        } else {
            std::printf("%8.2f event %u\n", at, type);
        }
    }

    bool trace_ = false;
    xcb_connection_t* connection_ = nullptr;
    xcb_window_t root_ = 0;
    int width_ = 0;
    int height_ = 0;
    uint8_t damageEvent_ = 0;
};

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename Of> std::vector<double> each(const std::vector<Run>& runs, Of of) {
    std::vector<double> values;
    for (const Run& run : runs)
        values.push_back(of(run));
    return values;
}

double medianOf(const std::vector<Run>& runs, double Run::*member) {
    return median(each(runs, [member](const Run& r) { return r.*member; }));
}

// Where two screens differ: how many pixels, and the box around them.
std::string difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, int width) {
    if (a.size() != b.size())
        return "screen read back at another size";
    int count = 0;
    int left = width, top = 1 << 30, right = -1, bottom = -1;
    for (std::size_t i = 0; i + 4 <= a.size(); i += 4) {
        if (std::memcmp(&a[i], &b[i], 4) == 0)
            continue;
        const int pixel = static_cast<int>(i / 4);
        ++count;
        left = std::min(left, pixel % width);
        right = std::max(right, pixel % width);
        top = std::min(top, pixel / width);
        bottom = std::max(bottom, pixel / width);
    }
    if (count == 0)
        return {};
    char text[128];
    std::snprintf(text, sizeof text, "%d pixels differ within %d,%d to %d,%d", count, left, top,
                  right, bottom);
    return text;
}

// A screen as a binary PPM, for a person (or cmp) to compare the settled screens of two builds.
void saveScreen(const std::string& path, const std::vector<uint8_t>& pixels, int width) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        std::perror(path.c_str());
        return;
    }
    const int height = static_cast<int>(pixels.size() / 4 / static_cast<std::size_t>(width));
    std::fprintf(file, "P6\n%d %d\n255\n", width, height);
    for (std::size_t i = 0; i + 4 <= pixels.size(); i += 4) {
        // The X server's 24-bit depth: blue, green, red and a pad byte.
        const unsigned char rgb[3] = {pixels[i + 2], pixels[i + 1], pixels[i]};
        std::fwrite(rgb, 1, 3, file);
    }
    std::fclose(file);
}

// The caller's environment without a platform override, with a home, runtime directory and
// sound driver of the benchmark's own, so nothing outside the run is read or needed.
std::vector<std::string> programEnvironment(const std::filesystem::path& home,
                                            const std::string& probe) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (name != "QT_QPA_PLATFORM" && name != "HOME" && name != "XDG_RUNTIME_DIR" &&
            name != "SDL_AUDIODRIVER" && name != "LD_PRELOAD")
            environment.push_back(text);
    }
    std::filesystem::create_directories(home / "runtime");
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    environment.push_back("HOME=" + home.string());
    environment.push_back("XDG_RUNTIME_DIR=" + (home / "runtime").string());
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.push_back("LD_PRELOAD=" + probe);
    return environment;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 21;
    int quietMs = 400;
    bool trace = false;
    std::string saveTo;
    std::vector<std::string> paths;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--trace")
            trace = true;
        else if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--save-settled" && i + 1 < argc)
            saveTo = argv[++i];
        else if (arg == "--quiet-ms" && i + 1 < argc)
            quietMs = std::max(50, std::atoi(argv[++i]));
        else
            paths.push_back(arg);
    }
    if (paths.size() != 3 || !std::getenv("DISPLAY")) {
        std::fprintf(stderr, "usage: DISPLAY=:n startup_bench [--runs N] [--quiet-ms MS] [--trace] "
                             "[--save-settled DIR] PROBE NUMBROOK TWO_WINDOWS\n");
        return 2;
    }
    const std::string probe = std::filesystem::absolute(paths[0]).string();
    const Program product{"numbrook", paths[1]};
    const Program floor{"two bare windows", paths[2]};

    char homeTemplate[] = "/tmp/numbrook-bench-XXXXXX";
    if (!mkdtemp(homeTemplate)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path home = homeTemplate;
    const std::vector<std::string> environment = programEnvironment(home, probe);

    XServerWatch watch;
    watch.setTrace(trace);
    // The first warm-up run of each waits long for its last change: its screen is the settled
    // screen every later run is compared with.
    std::vector<uint8_t> productSettled;
    std::vector<uint8_t> floorSettled;
    for (int i = 0; i < kWarmUpRuns; ++i) {
        const int quiet = i == 0 ? kReferenceQuietMs : quietMs;
        Run f = watch.run(floor, environment, quiet);
        Run p = watch.run(product, environment, quiet);
        if (i == 0) {
            floorSettled = std::move(f.screen);
            productSettled = std::move(p.screen);
        }
    }
    if (!saveTo.empty()) {
        saveScreen(saveTo + "/two-windows.ppm", floorSettled, watch.width());
        saveScreen(saveTo + "/numbrook.ppm", productSettled, watch.width());
    }
    std::vector<Run> floorRuns;
    std::vector<Run> productRuns;
    const auto measure = [&](const Program& program, const std::vector<uint8_t>& settled,
                             std::vector<Run>& into) {
        Run run = watch.run(program, environment, quietMs);
        run.differs = difference(run.screen, settled, watch.width());
        run.screen.clear();
        into.push_back(std::move(run));
    };
    for (int i = 0; i < runs; ++i) {
        // Alternate which goes first, so neither always follows the other.
        if (i % 2 == 0) {
            measure(floor, floorSettled, floorRuns);
            measure(product, productSettled, productRuns);
        } else {
            measure(product, productSettled, productRuns);
            measure(floor, floorSettled, floorRuns);
        }
    }
    std::filesystem::remove_all(home);

    std::printf("start-up on X display %s, %d runs of each, alternating, after %d warm-up runs "
                "each; settled = last drawing before %d ms without any; medians\n",
                std::getenv("DISPLAY"), runs, kWarmUpRuns, quietMs);
    std::printf("%-17s %12s %12s %12s %12s %12s %8s %8s %13s %11s\n", "", "QApplication", "built",
                "first expose", "first paint", "settled (ms)", "min", "max", "RSS settled",
                "RSS at end");
    bool allSettled = true;
    for (const auto& [program, results] :
         {std::pair{&floor, &floorRuns}, std::pair{&product, &productRuns}}) {
        const std::vector<double> times = each(*results, [](const Run& r) { return r.settledMs; });
        std::printf("%-17s %12.1f %12.1f %12.1f %12.1f %12.1f %8.1f %8.1f %9.1f MiB %7.1f MiB\n",
                    program->label.c_str(), medianOf(*results, &Run::applicationMs),
                    medianOf(*results, &Run::builtMs), medianOf(*results, &Run::exposedMs),
                    medianOf(*results, &Run::paintedMs), median(times),
                    *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()),
                    medianOf(*results, &Run::settledRssMiB), medianOf(*results, &Run::endRssMiB));
        int same = 0;
        for (std::size_t i = 0; i < results->size(); ++i) {
            const std::string& differs = (*results)[i].differs;
            if (differs.empty())
                ++same;
            else
                std::printf("  %s, run %zu: not the settled screen: %s\n", program->label.c_str(),
                            i + 1, differs.c_str());
        }
        allSettled = allSettled && same == static_cast<int>(results->size());
        std::printf("  %d of %zu runs stopped at the settled screen\n", same, results->size());
    }

    // Each phase run by run, then its median, so a slow run is not split across phases.
    const auto phases = [](const std::vector<Run>& r) {
        return std::tuple{
            median(each(r, [](const Run& x) { return x.applicationMs; })),
            median(each(r, [](const Run& x) { return x.exposedMs - x.applicationMs; })),
            median(each(r, [](const Run& x) { return x.settledMs - x.exposedMs; }))};
    };
    const auto [fApp, fExpose, fSettle] = phases(floorRuns);
    const auto [pApp, pExpose, pSettle] = phases(productRuns);
    std::printf("\nphases, medians in ms: start to QApplication, QApplication to first expose, "
                "first expose to settled\n");
    std::printf("%-17s %8.1f %8.1f %8.1f\n", floor.label.c_str(), fApp, fExpose, fSettle);
    std::printf("%-17s %8.1f %8.1f %8.1f\n", product.label.c_str(), pApp, pExpose, pSettle);

    const double productTime = medianOf(productRuns, &Run::settledMs);
    const double floorTime = medianOf(floorRuns, &Run::settledMs);
    const double productRss = medianOf(productRuns, &Run::settledRssMiB);
    const double floorRss = medianOf(floorRuns, &Run::settledRssMiB);
    const double timeRatio = productTime / floorTime;
    const double memoryRatio = productRss / floorRss;
    std::printf("\n");
    using numbrook::bench::format;
    numbrook::bench::printRatio(
        "start-up to the settled first screen", timeRatio, "two bare Qt windows",
        format("%.1f ms against %.1f ms", productTime, floorTime) +
            (allSettled ? "" : " (some runs stopped before the settled screen)"),
        "<= 1.1x", numbrook::bench::verdict(timeRatio <= 1.1 && allSettled));
    numbrook::bench::printRatio("peak memory (VmHWM) up to the settled first screen", memoryRatio,
                                "two bare Qt windows",
                                format("%.1f MiB against %.1f MiB", productRss, floorRss),
                                "<= 1.1x", numbrook::bench::verdict(memoryRatio <= 1.1));
    numbrook::bench::printRatio("start-up phases: to QApplication, to first expose, to settled",
                                pSettle / fSettle, "two bare Qt windows, first expose to settled",
                                format("%.1f / %.1f / ", pApp, pExpose) +
                                    format("%.1f ms against ", pSettle) +
                                    format("%.1f / %.1f / %.1f ms", fApp, fExpose, fSettle),
                                "-", "-");
    return 0;
}
