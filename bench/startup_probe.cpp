// Preloaded into both programs of the start-up benchmark, it tells the benchmark when main()
// reached QApplication and when QApplication was built: the two moments of start-up that the X
// server cannot see. It takes the place of QApplication's constructor, stamps the monotonic
// clock (the benchmark's steady clock) around the real one, and writes the two stamps to the
// file descriptor named by NUMBROOK_STARTUP_PROBE_FD.

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dlfcn.h>
#include <unistd.h>

namespace {

long long nowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

void report(long long enteredNs, long long builtNs) {
    const char* fdText = std::getenv("NUMBROOK_STARTUP_PROBE_FD");
    if (!fdText)
        return;
    char line[96];
    const int length = std::snprintf(line, sizeof line, "%lld %lld\n", enteredNs, builtNs);
    if (length > 0)
        (void)!write(std::atoi(fdText), line, static_cast<size_t>(length));
}

using Constructor = void (*)(void*, int&, char**, int);

} // namespace

// QApplication::QApplication(int&, char**, int), the complete-object constructor that main()
// calls.
extern "C" void _ZN12QApplicationC1ERiPPci(void* self, int& argc, char** argv, int flags) {
    const long long entered = nowNs();
    static const auto real =
        reinterpret_cast<Constructor>(dlsym(RTLD_NEXT, "_ZN12QApplicationC1ERiPPci"));
    if (!real)
        std::abort();
    real(self, argc, argv, flags);
    report(entered, nowNs());
}
