#pragma once

#include "history/PendingRecords.h"
#include "platform/HistoryRecorder.h"

#include <QSqlError>
#include <QString>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>

class QSqlDatabase;

namespace numbrook {

struct HistoryPlaces {
    QString localFile;       // the SQLite history of this computer
    QString classServerFile; // the class server's settings; a missing file: no server
};

// Where the writer leaves word, at program end, of records that neither the history file nor
// its side file could keep, for the next start to say so: history-not-kept beside the class
// server's settings, in the user's config folder, apart from the history's folder (which may be
// what failed). "" when no settings file is named.
QString lostRecordsNoteOf(const HistoryPlaces& places);

// Writes the history on two threads of its own.
//
// The local writer commits each record to the local file in a short transaction of its own
// and, when a class server is set, marks the session in the file's outbox in the same
// transaction. Records that cannot be written yet (a locked file, a full disk) wait in memory
// and are tried again with back-off; a damaged file is opened afresh at once (which moves it
// aside and salvages it) and the record written again; a record the file refuses for good is
// dropped with its problem. Writing starts a moment after the latest record came in, so that it
// falls between the drill's frames, and at once in finishWrites. The calls of the drill only
// queue and return.
//
// The sender sends from the outbox to the class server, and never holds up a local write: as
// soon as the writer starts (so sessions waiting from earlier runs go at once), after each
// local write, and on a timer with back-off while anything waits. Each session goes in one
// server transaction under a ServerDeadline; its outbox row is removed only while it still
// holds the change that was sent.
//
// Records left over at program end go to the side file beside the history
// (PendingRecords.h), which the next start merges into the history before anything else.
class HistoryWriter final : public HistoryRecorder {
public:
    explicit HistoryWriter(HistoryPlaces places,
                           std::chrono::milliseconds retryPause = std::chrono::seconds(5));
    // As finishWrites with no time at all, unless it was called.
    ~HistoryWriter() override;
    HistoryWriter(const HistoryWriter&) = delete;
    HistoryWriter& operator=(const HistoryWriter&) = delete;

    void sessionStarted(const SessionRecord& session) override;
    void cardAnswered(const QString& sessionId, const CardRecord& card) override;
    void sessionEnded(const SessionRecord& session) override;
    void pupilNamed(const QString& sessionId, const QString& name) override;

    // Whether every record queued so far (and the side file of an earlier run) is in the local
    // file and, with a server, on it, within `limit`.
    bool waitUntilWritten(std::chrono::milliseconds limit);
    // Tries the waiting records and sessions again now instead of after the pause.
    void retryNow();
    // At program end: spends at most `localLimit` finishing the local writes, and writes what
    // is left of them to the side file; then at most `serverLimit` sending the outbox, whose
    // rows stay for the next run. The threads are stopped; one still inside a database call is
    // left to the end of the process, and then this returns false: the program should end
    // without tearing down the libraries that thread may still use.
    bool finishWrites(std::chrono::milliseconds localLimit,
                      std::chrono::milliseconds serverLimit = std::chrono::milliseconds(0));

    // A change to the history file made by the local writer's own thread, between two records
    // and after the side file of an earlier run is merged, so that no record it removes is
    // written again behind it. `onFile` runs on the open file; once it succeeded, `onQueue`
    // runs under the writer's lock on the records still queued, to drop those that would bring
    // back what was removed.
    struct FileChore {
        std::function<QSqlError(QSqlDatabase&)> onFile;
        std::function<void(std::deque<PendingRecord>&)> onQueue;
    };
    enum class ChoreRun {
        Done,       // it ran; see `error`
        NotRun,     // the file could not be used within the limit: it never runs
        Unfinished, // it began and had not ended within the limit
    };
    struct ChoreOutcome {
        ChoreRun run = ChoreRun::NotRun;
        QSqlError error;
    };
    // Waits at most `limit` for the chore; one that has not begun by then is given up.
    ChoreOutcome runOnHistoryFile(FileChore chore, std::chrono::milliseconds limit);

    // The latest problem with the local file, the side file or the server in words; "" when
    // the last attempt on each went well.
    QString problem() const;

    struct State;

private:
    std::shared_ptr<State> state_;
};

// The server-side lock that makes the senders of one session take turns, on every computer
// (pg_advisory_xact_lock(kSendLockClass, hashtext(session id))): the server then gets the
// sessions in the order they were read, so that the last one it gets is the latest. Forgetting
// a pupil there takes it too, so that no send under way puts a session back behind it.
inline constexpr int kSendLockClass = 0x4e42;

// The bound on each call to the class server.
inline constexpr std::chrono::milliseconds kServerCallDeadline{3000};

} // namespace numbrook
