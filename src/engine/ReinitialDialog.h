#pragma once

#include "platform/InputBoxService.h"
#include "platform/MessageBoxService.h"
#include "platform/SettingsStorage.h"

#include <QString>
#include <optional>

namespace numbrook {

enum class ReinitialOutcome {
    Saved,      // the file holds the three new values
    Cancelled,  // Cancel or an empty answer; the file was not touched
    SaveFailed, // the pupil was told why; the old file is unchanged
};

struct ReinitialResult {
    ReinitialOutcome outcome = ReinitialOutcome::Cancelled;
    // The count answered, as a session serves it; set whether or not it could be saved, unset
    // when the pupil cancelled.
    std::optional<double> problemsPerSession;
};

// Asks for the largest number, the smallest number and the problem count, each box titled
// `title`, then writes them to the settings file. An answer that is not a number asks the same
// question again.
ReinitialResult ReinitialDialog(const QString& title, InputBoxService& inputBoxes,
                                MessageBoxService& messageBoxes, SettingsStorage& storage);

} // namespace numbrook
