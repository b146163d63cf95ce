#pragma once

#include "plans/WindowPlan.h"
#include "platform/RandomSource.h"

#include <array>

namespace numbrook {

// The tick on which the dance comes to rest.
inline constexpr int kDanceTicks = 10;

// What one tick does to Label2..Label5, in that order: their background palette entries and
// their new left-top corners. When atRest is set the timer must stop; the labels are then home
// and yellow.
struct DanceStep {
    std::array<int, 4> colours{};
    bool atRest = false;
    std::array<TwipPosition, 4> positions{};
};

// Tick number `tick` (1 for the first since the card was shown) of the answer dance: reseeds,
// draws the four colours, and either settles the labels or draws their next places.
DanceStep stepAnswerDance(int tick, RandomSource& random);

} // namespace numbrook
