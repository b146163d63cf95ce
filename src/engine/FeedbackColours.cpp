#include "engine/FeedbackColours.h"

#include "engine/Rounding.h"

#include <algorithm>

namespace numbrook {

namespace {

// A source that strays outside [0, 1) must still give a colour that exists.
int roundedComponent(RandomSource& random, double top, int highest) {
    const double value = roundHalfEven(random.uniform() * top);
    return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(highest)));
}

} // namespace

int randomPaletteEntry(RandomSource& random) {
    return roundedComponent(random, 15, static_cast<int>(kPalette.size()) - 1);
}

Rgb randomRgb(RandomSource& random, double top) {
    // Separate statements: the draws must happen red, green, blue.
    Rgb colour;
    colour.red = roundedComponent(random, top, 255);
    colour.green = roundedComponent(random, top, 255);
    colour.blue = roundedComponent(random, top, 255);
    return colour;
}

Rgb randomBackgroundColour(RandomSource& random) {
    return randomRgb(random, 255);
}

} // namespace numbrook
