#pragma once

#include <algorithm>
#include <cmath>

namespace numbrook::testing {

// What the program must make of the range and the problem count a teacher gives, written out
// from the screen design rather than taken from the engine, so that a change of the engine's
// rule shows in the soak run and the fuzz targets alike.
inline constexpr double kSmallestRangeValue = -999;
inline constexpr double kLargestRangeValue = 999;
inline constexpr double kFewestProblems = 1;
inline constexpr double kMostProblems = 50;
// What a session serves for a count outside the range.
inline constexpr double kDefaultProblems = 50;

// A whole range value as the dialog keeps it: clamped to the range the prompts name.
inline double keptRangeValue(double whole) {
    return std::clamp(whole, kSmallestRangeValue, kLargestRangeValue);
}

// Whether a session can serve this many problems as it stands.
inline bool servableCount(double count) {
    return count >= kFewestProblems && count <= kMostProblems && count == std::floor(count);
}

// The number of problems a session serves for a stored or typed count: its whole part when that
// lies in range, else the default (also for an infinity or NaN, which no comparison admits).
inline double servedCount(double count) {
    const double whole = std::floor(count);
    return servableCount(whole) ? whole : kDefaultProblems;
}

} // namespace numbrook::testing
