#pragma once

#include "engine/SessionSettings.h"
#include "platform/SettingsStorage.h"

namespace numbrook {

// Reads the settings for a new session, the count as a session serves it. A missing, short or
// unreadable file is replaced by the defaults 1, 9, 50, which are then used; when even that
// write fails the session still goes on with the defaults. A symbolic link, pipe, device or
// folder in the file's place, or a default shared by every user, gives the defaults too but is
// left as it is. Smallest and largest are used as they stand.
SessionSettings LoadSessionSettings(SettingsStorage& storage);

// Writes the three values in this order; through a symbolic link, the file it leads to is
// replaced. A value the loader would not read back (not finite, or beyond the storable range)
// is refused and the file left as it was.
WriteResult SaveSessionSettings(SettingsStorage& storage, double smallest, double largest,
                                double count);

} // namespace numbrook
