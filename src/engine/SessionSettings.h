#pragma once

#include <cmath>

namespace numbrook {

// A session's length when nothing else is asked for, or when what was asked cannot be served.
inline constexpr int kDefaultProblemsPerSession = 50;
// The longest session a pupil may ask for.
inline constexpr int kMaxProblemsPerSession = 50;
// The cards one pool holds.
inline constexpr int kPoolRows = 50;

// A session asks each of the pool's cards at most once, so a longer session would run dry.
static_assert(kPoolRows >= kMaxProblemsPerSession, "the pool must hold the longest session");
static_assert(kDefaultProblemsPerSession >= 1 &&
                  kDefaultProblemsPerSession <= kMaxProblemsPerSession,
              "the default session must be one a pupil could ask for");

// The number range and session length that shape every drill session.
struct SessionSettings {
    double smallest = 1;
    double largest = 9;
    double count = kDefaultProblemsPerSession;
};

// A session needs at least one card and at most `maximum`; a count outside 1..maximum is served
// as the `fallback` length rather than being cut to the nearest end, so a typed 0 does not
// become the longest session there is.
inline double servableProblemCount(double count, int maximum, int fallback) {
    const double whole = std::floor(count);
    if (!(whole >= 1 && whole <= maximum))
        return fallback;
    return whole;
}

inline double servableProblemCount(double count) {
    return servableProblemCount(count, kMaxProblemsPerSession, kDefaultProblemsPerSession);
}

} // namespace numbrook
