#include "engine/AnswerDance.h"

#include "engine/FeedbackColours.h"

#include <cmath>

namespace numbrook {

DanceStep stepAnswerDance(ProgramState& state, RandomSource& random) {
    DanceStep step;
    random.reseed();
    for (int& colour : step.colours)
        colour = randomPaletteEntry(random);

    ++state.tickCount;
    // At or past the last tick: a tick that slips in after the dance has settled must not set
    // the labels moving again with nothing left to stop them.
    if (state.tickCount >= kDanceTicks) {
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
