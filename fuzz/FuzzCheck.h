#pragma once

#include <QByteArray>
#include <cstdio>
#include <cstdlib>

namespace numbrook::fuzzing {

// A failed check aborts, so libFuzzer reports it like a crash and keeps the input.
[[noreturn]] inline void fail(const char* what, const QByteArray& detail = {}) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    if (!detail.isEmpty())
        std::fprintf(stderr, "  %s\n", detail.constData());
    std::abort();
}

inline void require(bool condition, const char* what) {
    if (!condition)
        fail(what);
}

// describe() gives the detail to print; it runs only when the check fails, so the checks cost
// little on the inputs that pass.
template <typename Describe> void require(bool condition, const char* what, Describe&& describe) {
    if (!condition)
        fail(what, describe());
}

} // namespace numbrook::fuzzing
