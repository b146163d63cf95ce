#pragma once

#include "platform/HistoryRecorder.h"

#include <QString>
#include <chrono>
#include <memory>

namespace numbrook {

struct HistoryPlaces {
    QString localFile;       // the SQLite history of this computer
    QString classServerFile; // the class server's settings; a missing file: no server
};

// Writes the history on a thread of its own, one record after another, each in a short
// transaction of its own: first into the local file, then, when a class server is set, from
// the local file's outbox to the server. Records that cannot be written yet (a locked file, a
// full disk, a server that does not answer) wait and are tried again after `retryPause`; the
// calls of the drill only queue and return. Writing starts a moment after the latest record
// came in, so that it falls between the drill's frames, and at once in finishWrites.
class HistoryWriter final : public HistoryRecorder {
public:
    explicit HistoryWriter(HistoryPlaces places,
                           std::chrono::milliseconds retryPause = std::chrono::seconds(5));
    // Waits for nothing: what is pending is left to finishWrites.
    ~HistoryWriter() override;
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    void sessionStarted(const SessionRecord& session) override;
    void cardAnswered(const QString& sessionId, const CardRecord& card) override;
    void sessionEnded(const SessionRecord& session) override;
    void pupilNamed(const QString& sessionId, const QString& name) override;

    // Whether every record queued so far is in the local file (and, with a server, on it)
    // within `limit`.
    bool waitUntilWritten(std::chrono::milliseconds limit);
    // Tries the waiting records again now instead of after the pause.
    void retryNow();
    // At program end: waits at most `limit`, then stops the thread; a thread still inside a
    // stalled database call is left to the end of the process.
    void finishWrites(std::chrono::milliseconds limit);

    // The latest problem with the local file or the server in words; "" when the last
    // attempt on each went well.
    QString problem() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace numbrook
