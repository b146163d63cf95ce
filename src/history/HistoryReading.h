#pragma once

#include "history/HistoryWriter.h"
#include "platform/HistoryAccess.h"

#include <QString>
#include <chrono>
#include <memory>

namespace numbrook {

enum class WhenServerFails { ReadLocalFile, Refuse };

struct ReadingOutcome {
    bool open = false;
    QString problem; // in words; may be set on an open connection (read from the local file)
};

// Opens the history for reading under `connectionName` on the calling thread: the class server
// when one is set, else this computer's file. A server that does not answer within a few
// seconds is either replaced by the local file, with a problem saying so, or refused. For the
// export, which runs without a window: the progress window opens its own history off the GUI
// thread.
ReadingOutcome openHistoryForReading(const QString& connectionName, const HistoryPlaces& places,
                                     WhenServerFails whenServerFails);

// How long one call on the class server may take while the progress window waits for it.
inline constexpr std::chrono::milliseconds kReadingDeadline{3000};

// The history at `places` as the progress window's reader uses it: the class server when one is
// set, named "numbrook-progress" on it unless its settings name the connection, each call
// within kReadingDeadline; this computer's file otherwise.
std::shared_ptr<const HistoryAccess> readingAccess(const HistoryPlaces& places);

} // namespace numbrook
