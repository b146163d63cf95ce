#pragma once

#include "plans/Palette.h"
#include "platform/RandomSource.h"

namespace numbrook {

// Entry round(u × 15) of the 16-colour palette; halves go to the even neighbour, so 0 and 15
// come up half as often as the others.
int randomPaletteEntry(RandomSource& random);

// A card's background: red, green and blue drawn in that order, each round(u × 255).
Rgb randomBackgroundColour(RandomSource& random);

// Red, green and blue drawn in that order, each round(u × top); the burst's circles and arcs
// use top 255, the tall arcs of one pattern 250.
Rgb randomRgb(RandomSource& random, double top);

} // namespace numbrook
