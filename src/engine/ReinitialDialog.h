#pragma once

#include "engine/ProgramState.h"
#include "platform/InputBoxService.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsStorage.h"

namespace numbrook {

enum class ReinitialOutcome {
    Saved,      // the file holds the three new values
    Cancelled,  // Cancel or an empty answer; neither the file nor the count was touched
    SaveFailed, // the pupil was told why; the old file is unchanged
};

// Asks for the largest number, the smallest number and the problem count, then writes them to
// the settings file. An answer that is not a number asks the same question again.
ReinitialOutcome ReinitialDialog(ProgramState& state, InputBoxService& inputBoxes,
                                 MessageBoxService& messageBoxes, SettingsStorage& storage);

} // namespace numbrook
