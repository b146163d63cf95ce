#pragma once

#include "engine/BurstShape.h"
#include "platform/RandomSource.h"

#include <vector>

namespace numbrook {

inline constexpr int kBurstPatterns = 15;
inline constexpr int kBurstRepetitions = 100;

// Everything NEXT QUESTION draws, in drawing order; lineWidth is in pixels and holds for every
// shape of the burst.
struct Burst {
    int pattern = 0;
    int lineWidth = 1;
    std::vector<BurstShape> shapes;
};

// Reseeds and draws one burst. lastColumn is the shared pool value that one pattern uses as
// its arcs' aspect ratio.
Burst makeBurst(RandomSource& random, double lastColumn);

} // namespace numbrook
