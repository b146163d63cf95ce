#pragma once

#include <cmath>

namespace numbrook {

// The number range and session length that shape every drill session.
struct SessionSettings {
    double smallest = 1;
    double largest = 9;
    double count = 50;
};

inline constexpr int kMaxProblemsPerSession = 50;

// A session can ask each of the pool's 50 cards at most once and needs at least one, so a count
// outside 1..50 is served as a full session rather than being cut to the nearest end.
inline double servableProblemCount(double count) {
    const double whole = std::floor(count);
    if (!(whole >= 1 && whole <= kMaxProblemsPerSession))
        return kMaxProblemsPerSession;
    return whole;
}

} // namespace numbrook
