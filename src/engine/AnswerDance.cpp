#include "engine/AnswerDance.h"

#include "engine/FeedbackColours.h"

#include <cmath>

namespace numbrook {

DanceStep stepAnswerDance(int tick, RandomSource& random) {
    DanceStep step;
    random.reseed();
    for (int& colour : step.colours)
        colour = randomPaletteEntry(random);

    // At or past the last tick: a tick that slips in after the dance has settled must not set
    // the labels moving again with nothing left to stop them.
    if (tick >= kDanceTicks) {
        step.atRest = true;
        step.colours.fill(kYellow);
        step.positions = kAnswerLabelHomes;
        return step;
    }

    for (TwipPosition& position : step.positions) {
        position.left = static_cast<int>(std::floor(random.uniform() * 8000));
        position.top = static_cast<int>(std::floor(random.uniform() * 6000));
    }
    return step;
}

} // namespace numbrook
