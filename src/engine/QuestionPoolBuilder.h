#pragma once

#include "engine/ProgramState.h"
#include "platform/RandomSource.h"
#include "platform/SettingsStorage.h"

#include <QString>

namespace numbrook {

struct BuildOutcome {
    bool ok = true;
    QString errorDescription; // set when !ok
};

// Prepares a session: reseeds, reads the settings, resets the session counters and fills all 50
// pool rows with problems of the selected operations. Refuses, changing nothing, when no
// operation is selected, since no row could then be made.
BuildOutcome BuildQuestionPool(ProgramState& state, RandomSource& random, SettingsStorage& storage);

} // namespace numbrook
