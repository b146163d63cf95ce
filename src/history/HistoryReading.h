#pragma once

#include "history/HistoryWriter.h"

#include <QString>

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

} // namespace numbrook
