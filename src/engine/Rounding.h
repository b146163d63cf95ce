#pragma once

#include <cmath>

namespace numbrook {

// The drill's two ways of turning a random value into a whole number.

// Nearest whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4).
inline double roundHalfEven(double x) {
    return std::nearbyint(x);
}

// Nearest whole number, halves away from zero (12.5 → 13, -12.5 → -13); used for percentages.
inline double roundHalfAway(double x) {
    return std::round(x);
}

} // namespace numbrook
