#include "history/HistoryWriter.h"

#include "history/ClassServer.h"
#include "history/HistoryRecords.h"
#include "history/LocalHistory.h"
#include "history/PendingRecords.h"
#include "history/ServerDeadline.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

namespace numbrook {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

std::atomic<int> writerCount{0};

// Records are written this long after the latest one came in, so that the writing falls after
// the frame the drill is drawing for the same step (the next card, the results screen), not
// during it; the records of one step go in together. A pupil who never pauses still has the
// records written after kSettleAtMost.
constexpr milliseconds kSettle{100};
constexpr milliseconds kSettleAtMost{1000};

// How long a local write waits for another program's lock before it counts as waiting and is
// tried again later: short, so that the writer comes back soon at program end.
constexpr int kLocalBusyTimeoutMs = 250;

// The local writer's pause after a failed attempt starts at most this short, whatever the
// server's pause.
constexpr milliseconds kLocalPauseAtMost{500};

// Sessions read from the outbox at a time.
constexpr int kSendBatch = 100;

constexpr int kLockClass = kSendLockClass;

// After the limits of finishWrites, how long a thread is given to come back from its call
// before it is left to the end of the process.
constexpr milliseconds kStopGrace{300};

// The pause after `failures` failed attempts in a row: from `base`, doubling, up to 12 times
// `base`.
milliseconds backOff(milliseconds base, int failures) {
    milliseconds pause = base;
    for (int i = 1; i < failures && pause < base * 12; ++i)
        pause *= 2;
    return std::min(pause, base * 12);
}

QSqlError writeRecord(QSqlDatabase& db, const PendingRecord& record) {
    switch (record.kind) {
    case PendingRecord::Kind::Started:
    case PendingRecord::Kind::Ended:
        return writeSession(db, record.session);
    case PendingRecord::Kind::Answered:
        return writeCard(db, record.sessionId, record.card);
    case PendingRecord::Kind::Named:
        return writePupil(db, record.sessionId, record.name);
    }
    return {};
}

QString lostRecordsText() {
    return QCoreApplication::translate(
        "numbrook::HistoryWriter",
        "At the end of an earlier run, sessions could not be kept: neither the history file "
        "nor the file beside it for such sessions could be written.");
}

QString notKeptNowText(const QString& sideFile, const QString& why) {
    return QCoreApplication::translate("numbrook::HistoryWriter",
                                       "Sessions could not be kept: neither the history file nor "
                                       "the file %1 could be written (%2).")
        .arg(QDir::toNativeSeparators(sideFile), why);
}

QString sideFileUnreadableText(const QString& sideFile) {
    return QCoreApplication::translate("numbrook::HistoryWriter",
                                       "The sessions kept at the end of an earlier run, in %1, "
                                       "cannot be read. The file is left as it is.")
        .arg(QDir::toNativeSeparators(sideFile));
}

void sayOnStandardError(const QString& text) {
    std::fprintf(stderr, "numbrook: %s\n", text.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

struct QueuedChore {
    HistoryWriter::FileChore chore;
    bool begun = false;
    bool done = false;
    bool givenUp = false;
    QSqlError error;
};

struct HistoryWriter::State {
    HistoryPlaces places;
    milliseconds retryPause;

    mutable std::mutex mutex;
    std::condition_variable wake;    // both threads wait on it
    std::condition_variable settled; // callers wait on it
    std::deque<PendingRecord> jobs;  // not yet committed; the first may be being written
    std::deque<std::shared_ptr<QueuedChore>> chores;
    Clock::time_point firstQueued{};
    Clock::time_point lastQueued{};

    bool settingsKnown = false; // `server` read (by the local writer, first of all)
    ClassServerSettings server;

    // The local writer.
    bool localBusy = false;
    bool localDone = false;
    bool localOff = false;   // the history may not be used in this run: records stay here
    bool localReady = false; // the file was opened at least once
    int localGeneration = 0; // how often it was opened
    bool sidePending = true; // the side file of an earlier run is still to be merged
    bool retryLocal = false;
    bool stopLocal = false;
    bool finishing = false; // program end: no settling, no pauses
    quint64 localCommits = 0;

    // The sender.
    bool senderBusy = false;
    bool senderDone = false;
    bool serverOwed = false;   // the outbox held sessions at the last look
    quint64 commitsLooked = 0; // localCommits when the sender last looked
    bool retryServer = false;
    bool stopSender = false;

    QString localNote; // what was done about a damaged file
    QString localProblem;
    QString sideProblem;
    QString earlierLoss; // records an earlier run could not keep at all
    QString serverProblem;

    bool finished = false;
    // finishWrites left a thread inside its call: once back, it touches no global state of
    // Qt SQL (its connections' names), which the end of the process may be tearing down.
    bool abandoned = false;
    std::thread localThread;
    std::thread senderThread;

    bool localWritten() const {
        return settingsKnown && jobs.empty() && !localBusy && !sidePending;
    }
    bool serverWritten() const {
        return settingsKnown && (!server.configured ||
                                 (!serverOwed && !senderBusy && commitsLooked == localCommits));
    }
    bool written() const { return localWritten() && serverWritten(); }

    void queue(PendingRecord record) {
        {
            std::lock_guard lock(mutex);
            const auto now = Clock::now();
            if (jobs.empty())
                firstQueued = now;
            jobs.push_back(std::move(record));
            lastQueued = now;
        }
        wake.notify_all();
    }
};

namespace {

// The local writer's thread.
class LocalRun {
public:
    LocalRun(HistoryWriter::State& state, int n)
        : s_(state), name_(QStringLiteral("numbrook-history-local-%1").arg(n)),
          sideFile_(pendingFileOf(state.places.localFile)) {}

    void run() {
        const ClassServerSettings server = readClassServerSettings(s_.places.classServerFile);
        {
            std::lock_guard lock(s_.mutex);
            s_.server = server;
            s_.settingsKnown = true;
            s_.serverProblem = server.problem;
            // Sessions waiting from an earlier run go as soon as the file is open.
            s_.serverOwed = server.configured;
        }
        s_.wake.notify_all();
        s_.settled.notify_all();
        configured_ = server.configured;
        readLostRecordsNote();
        loop();
        bool abandoned = false;
        {
            std::lock_guard lock(s_.mutex);
            abandoned = s_.abandoned;
        }
        if (!abandoned) {
            if (open_)
                QSqlDatabase::database(name_, false).close();
            QSqlDatabase::removeDatabase(name_);
        }
        {
            std::lock_guard lock(s_.mutex);
            s_.localDone = true;
        }
        s_.settled.notify_all();
    }

private:
    enum class Round { Done, Wait, Off, Stopped };
    enum class Step { Next, Retry, Wait };

    void readLostRecordsNote() {
        const QString note = lostRecordsNoteOf(s_.places);
        if (note.isEmpty() || !QFileInfo::exists(note))
            return;
        const QString text = lostRecordsText();
        sayOnStandardError(text);
        QFile::remove(note);
        std::lock_guard lock(s_.mutex);
        s_.earlierLoss = text;
    }

    void loop() {
        int failures = 0;
        Clock::time_point retryAt{};
        const milliseconds pause = std::min(s_.retryPause, kLocalPauseAtMost);
        while (true) {
            {
                std::unique_lock lock(s_.mutex);
                auto dueAt = [&] {
                    const bool work = s_.sidePending ||
                                      ((!s_.jobs.empty() || !s_.chores.empty()) && !s_.localOff);
                    if (!work)
                        return Clock::time_point::max();
                    Clock::time_point at = retryAt;
                    // Somebody waits for a chore: the records' settling would only delay it.
                    if (!s_.finishing && !s_.jobs.empty() && s_.chores.empty())
                        at = std::max(
                            at, std::min(s_.lastQueued + kSettle, s_.firstQueued + kSettleAtMost));
                    return at;
                };
                while (!s_.stopLocal && !s_.retryLocal && Clock::now() < dueAt()) {
                    const Clock::time_point at = dueAt();
                    if (at == Clock::time_point::max())
                        s_.wake.wait(lock);
                    else
                        s_.wake.wait_until(lock, at);
                }
                if (s_.stopLocal)
                    return;
                if (s_.retryLocal) {
                    s_.retryLocal = false;
                    retryAt = {};
                    failures = 0;
                    if (dueAt() == Clock::time_point::max())
                        continue;
                }
                s_.localBusy = true;
            }
            const Round round = writeRound();
            {
                std::lock_guard lock(s_.mutex);
                s_.localBusy = false;
                if (round == Round::Wait) {
                    ++failures;
                    retryAt =
                        Clock::now() + (s_.finishing ? milliseconds(20) : backOff(pause, failures));
                } else {
                    failures = 0;
                    retryAt = {};
                }
            }
            s_.settled.notify_all();
            if (round == Round::Stopped)
                return;
        }
    }

    void closeLocal() {
        if (!open_)
            return;
        QSqlDatabase::database(name_, false).close();
        open_ = false;
    }

    void kickSender() {
        {
            std::lock_guard lock(s_.mutex);
            ++s_.localCommits;
        }
        s_.wake.notify_all();
    }

    // Opens the file: Wait when it cannot be opened now, Off when not in this run at all.
    Round openFile() {
        const OpenOutcome outcome = openLocalHistory(name_, s_.places.localFile, damage_);
        damage_ = KnownDamage::None;
        {
            std::lock_guard lock(s_.mutex);
            if (outcome.open) {
                s_.localNote = outcome.problem;
                s_.localProblem.clear();
                s_.localReady = true;
                ++s_.localGeneration;
            } else {
                s_.localProblem = outcome.problem;
                s_.localOff = outcome.offForTheRun;
            }
        }
        if (!outcome.open)
            return outcome.offForTheRun ? Round::Off : Round::Wait;
        open_ = true;
        QSqlQuery(QSqlDatabase::database(name_, false))
            .exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(kLocalBusyTimeoutMs));
        // The outbox may hold sessions from an earlier run, or the salvage of a damaged file.
        if (configured_)
            kickSender();
        return Round::Done;
    }

    // What to do after a failed step on the file.
    Step afterFailure(const QSqlError& failure, bool& reopened) {
        const LocalFailure kind = classifyLocalFailure(failure);
        {
            std::lock_guard lock(s_.mutex);
            s_.localProblem = localProblem(s_.places.localFile, failure);
        }
        switch (kind) {
        case LocalFailure::Damaged:
            // Opened afresh at once, which moves the damaged file aside and salvages what
            // still reads; the record is then written again. Once per round: a file damaged
            // again at once waits like a locked one. The damage may lie where the open's own
            // check does not look (an index), so the open is told of it.
            closeLocal();
            damage_ = KnownDamage::MetByAWrite;
            if (!reopened) {
                reopened = true;
                return Step::Retry;
            }
            return Step::Wait;
        case LocalFailure::Waits:
            // Opened afresh for the next attempt, which looks at the file again.
            closeLocal();
            return Step::Wait;
        case LocalFailure::Refused:
            // A record the file refuses for good is dropped, so that it cannot hold up every
            // record after it.
            return Step::Next;
        }
        return Step::Wait;
    }

    // Writes the records in one transaction, each with its session marked for the server.
    // With `passRefused`, a record the file refuses for good is passed over.
    QSqlError writeTogether(QSqlDatabase& db, const QList<PendingRecord>& records,
                            bool passRefused) {
        if (!db.transaction())
            return db.lastError();
        for (const PendingRecord& record : records) {
            QSqlError failure = writeRecord(db, record);
            if (!failure.isValid() && configured_)
                failure = markForServer(db, record.sessionOf());
            if (!failure.isValid())
                continue;
            if (passRefused && classifyLocalFailure(failure) == LocalFailure::Refused)
                continue;
            db.rollback();
            return failure;
        }
        if (!db.commit()) {
            const QSqlError failure = db.lastError();
            db.rollback();
            return failure;
        }
        return {};
    }

    // Merges the side file an earlier run left, before any record of this run.
    Step mergeSideFile(QSqlDatabase& db, bool& reopened) {
        PendingFile side(sideFile_);
        switch (side.state()) {
        case PendingFile::State::Missing:
            break;
        case PendingFile::State::Busy:
            // Another instance appends to it or merges it right now.
            return Step::Wait;
        case PendingFile::State::Failed: {
            // Left as it is, and said; the records of this run do not wait for it.
            std::lock_guard lock(s_.mutex);
            s_.sideProblem = sideFileUnreadableText(sideFile_);
            s_.sidePending = false;
            return Step::Next;
        }
        case PendingFile::State::Held:
            if (!side.records().isEmpty()) {
                const QSqlError failure = writeTogether(db, side.records(), true);
                if (failure.isValid())
                    return afterFailure(failure, reopened);
                if (configured_)
                    kickSender();
            }
            // Committed: emptied and removed only now. A crash before this merges the same
            // records again at the next start, which changes nothing.
            side.clear();
            break;
        }
        std::lock_guard lock(s_.mutex);
        s_.sidePending = false;
        return Step::Next;
    }

    Round runChores(QSqlDatabase& db) {
        while (true) {
            std::shared_ptr<QueuedChore> next;
            {
                std::lock_guard lock(s_.mutex);
                if (s_.stopLocal)
                    return Round::Stopped;
                if (s_.chores.empty())
                    return Round::Done;
                next = s_.chores.front();
                s_.chores.pop_front();
                if (next->givenUp)
                    continue;
                next->begun = true;
            }
            const QSqlError error = next->chore.onFile(db);
            {
                std::lock_guard lock(s_.mutex);
                if (!error.isValid() && next->chore.onQueue)
                    next->chore.onQueue(s_.jobs);
                next->error = error;
                next->done = true;
            }
            s_.settled.notify_all();
            if (error.isValid() && classifyLocalFailure(error) != LocalFailure::Refused) {
                // Looked at afresh by the next round, as after any failed write.
                closeLocal();
                return Round::Wait;
            }
        }
    }

    Round writeRound() {
        bool reopened = false;
        while (true) {
            if (!open_) {
                const Round opened = openFile();
                if (opened != Round::Done)
                    return opened;
            }
            QSqlDatabase db = QSqlDatabase::database(name_, false);
            bool mergePending = false;
            {
                std::lock_guard lock(s_.mutex);
                mergePending = s_.sidePending;
            }
            if (mergePending) {
                const Step merged = mergeSideFile(db, reopened);
                if (merged == Step::Retry)
                    continue;
                if (merged == Step::Wait)
                    return Round::Wait;
            }
            if (const Round chores = runChores(db); chores != Round::Done)
                return chores;
            bool again = false;
            while (!again) {
                PendingRecord record;
                {
                    std::lock_guard lock(s_.mutex);
                    if (s_.stopLocal)
                        return Round::Stopped;
                    if (s_.jobs.empty())
                        return Round::Done;
                    record = s_.jobs.front();
                }
                const QSqlError failure = writeTogether(db, {record}, false);
                if (!failure.isValid()) {
                    {
                        std::lock_guard lock(s_.mutex);
                        s_.jobs.pop_front();
                        s_.localProblem.clear();
                    }
                    if (configured_)
                        kickSender();
                    continue;
                }
                switch (afterFailure(failure, reopened)) {
                case Step::Next: {
                    std::lock_guard lock(s_.mutex);
                    s_.jobs.pop_front();
                    break;
                }
                case Step::Retry:
                    again = true;
                    break;
                case Step::Wait:
                    return Round::Wait;
                }
            }
        }
    }

    HistoryWriter::State& s_;
    QString name_;
    QString sideFile_;
    bool configured_ = false;
    bool open_ = false;
    KnownDamage damage_ = KnownDamage::None; // what the next open is to look for
};

// The sender's thread.
class SenderRun {
public:
    SenderRun(HistoryWriter::State& state, int n)
        : s_(state), localName_(QStringLiteral("numbrook-history-sender-%1").arg(n)),
          serverName_(QStringLiteral("numbrook-history-server-%1").arg(n)) {}

    void run() {
        bool configured = false;
        {
            std::unique_lock lock(s_.mutex);
            s_.wake.wait(lock, [this] { return s_.settingsKnown || s_.stopSender; });
            configured = s_.settingsKnown && s_.server.configured;
            server_ = s_.server;
        }
        if (configured)
            loop();
        bool abandoned = false;
        {
            std::lock_guard lock(s_.mutex);
            abandoned = s_.abandoned;
        }
        if (!abandoned) {
            if (localOpen_)
                QSqlDatabase::database(localName_, false).close();
            if (serverOpen_)
                QSqlDatabase::database(serverName_, false).close();
            QSqlDatabase::removeDatabase(localName_);
            QSqlDatabase::removeDatabase(serverName_);
        }
        {
            std::lock_guard lock(s_.mutex);
            s_.senderDone = true;
        }
        s_.settled.notify_all();
    }

private:
    struct Round {
        bool failed = false;
        bool more = false;
        bool problemKnown = false; // whether `problem` replaces the last one
        QString problem;
    };
    enum class Sent { Sent, Gone, NotWaiting, LocalFailed, ServerFailed };

    void loop() {
        int failures = 0;
        Clock::time_point retryAt{};
        while (true) {
            quint64 commits = 0;
            {
                std::unique_lock lock(s_.mutex);
                auto owed = [&] { return s_.serverOwed || s_.localCommits != s_.commitsLooked; };
                auto due = [&] {
                    return s_.localReady && (s_.retryServer || (owed() && Clock::now() >= retryAt));
                };
                while (!s_.stopSender && !due()) {
                    if (s_.localReady && owed())
                        s_.wake.wait_until(lock, retryAt);
                    else
                        s_.wake.wait(lock);
                }
                if (s_.stopSender)
                    return;
                if (s_.retryServer) {
                    s_.retryServer = false;
                    retryAt = {};
                    failures = 0;
                }
                commits = s_.localCommits;
                s_.senderBusy = true;
            }
            const Round round = sendRound();
            {
                std::lock_guard lock(s_.mutex);
                s_.senderBusy = false;
                s_.commitsLooked = commits;
                s_.serverOwed = round.failed || round.more;
                if (round.problemKnown)
                    s_.serverProblem = round.problem;
                if (round.failed) {
                    ++failures;
                    retryAt = Clock::now() + backOff(s_.retryPause, failures);
                } else {
                    failures = 0;
                    retryAt = {};
                }
            }
            s_.settled.notify_all();
        }
    }

    bool stopping() const {
        std::lock_guard lock(s_.mutex);
        return s_.stopSender;
    }

    // The sender's own connection to the local file, opened afresh whenever the local writer
    // opened the file again (it may have moved a damaged file aside meanwhile). The local
    // writer has prepared the file: this one only reads it and removes outbox rows.
    bool openLocal() {
        int generation = 0;
        {
            std::lock_guard lock(s_.mutex);
            generation = s_.localGeneration;
        }
        if (localOpen_ && generation == generation_)
            return true;
        QSqlDatabase db = QSqlDatabase::contains(localName_)
                              ? QSqlDatabase::database(localName_, false)
                              : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), localName_);
        db.close();
        // Never made by this connection (mode=rw): a file moved aside a moment ago is the local
        // writer's to make afresh, with its own modes.
        QUrl uri = QUrl::fromLocalFile(s_.places.localFile);
        uri.setQuery(QStringLiteral("mode=rw"));
        db.setDatabaseName(uri.toString(QUrl::FullyEncoded));
        db.setConnectOptions(
            QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(kLocalBusyTimeoutMs));
        localOpen_ = db.open();
        generation_ = generation;
        return localOpen_;
    }

    void closeLocal() {
        QSqlDatabase::database(localName_, false).close();
        localOpen_ = false;
    }

    void closeServer() {
        QSqlDatabase::database(serverName_, false).close();
        serverOpen_ = false;
    }

    Round sendRound() {
        Round round;
        if (!openLocal()) {
            round.failed = true;
            return round;
        }
        QSqlDatabase local = QSqlDatabase::database(localName_, false);
        QSqlError listed;
        const QList<OutboxEntry> entries = outboxEntries(local, kSendBatch, &listed);
        if (listed.isValid()) {
            // The file is locked or gone: the local writer says so; looked at again later.
            closeLocal();
            round.failed = true;
            return round;
        }
        if (entries.isEmpty()) {
            round.problemKnown = true;
            return round;
        }
        if (!serverOpen_) {
            const QString problem = openClassServer(
                serverName_, server_,
                static_cast<int>(
                    std::chrono::duration_cast<std::chrono::seconds>(kServerCallDeadline).count()));
            if (!problem.isEmpty()) {
                round.failed = true;
                round.problemKnown = true;
                round.problem = problem;
                return round;
            }
            serverOpen_ = true;
        }
        QList<OutboxEntry> done;
        for (const OutboxEntry& entry : entries) {
            if (stopping()) {
                round.more = true;
                break;
            }
            qint64 change = 0;
            const Sent sent = sendSession(entry.sessionId, change);
            if (sent == Sent::Sent || sent == Sent::Gone) {
                done.push_back({entry.sessionId, change});
                continue;
            }
            if (sent == Sent::NotWaiting)
                continue;
            round.failed = true;
            if (sent == Sent::ServerFailed) {
                // A call broken off at its deadline leaves the connection unusable, and any
                // other failure may have too: opened afresh at the next attempt.
                closeServer();
                round.problemKnown = true;
                round.problem = serverFailureText(ServerFailure::NoAnswer);
            } else {
                closeLocal();
            }
            break;
        }
        if (!done.isEmpty()) {
            // Sent twice at worst, should this fail: the server keeps one row either way.
            bool removed = local.transaction();
            for (const OutboxEntry& entry : done)
                removed = removed && !markSent(local, entry.sessionId, entry.change).isValid();
            removed = removed && local.commit();
            if (!removed) {
                local.rollback();
                round.more = true;
            }
        }
        if (!round.failed) {
            round.problemKnown = true;
            round.more = round.more || entries.size() == kSendBatch;
        }
        return round;
    }

    // Sends one session in one server transaction, under the deadline. `change` is set to the
    // outbox's change for the session as read with it.
    Sent sendSession(const QString& id, qint64& change) {
        QSqlDatabase server = QSqlDatabase::database(serverName_, false);
        QSqlDatabase local = QSqlDatabase::database(localName_, false);
        const ServerDeadline deadline(server, kServerCallDeadline);
        if (!server.transaction())
            return Sent::ServerFailed;
        auto fail = [&server](Sent how) {
            server.rollback();
            return how;
        };
        {
            // Taken before the session is read: whoever reads it later sends later.
            QSqlQuery lock(server);
            lock.prepare(
                QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(?))").arg(kLockClass));
            lock.addBindValue(id);
            if (!lock.exec())
                return fail(Sent::ServerFailed);
        }
        QSqlError localError;
        std::optional<qint64> held;
        std::optional<KeptSession> kept;
        // One read of the file: the change and the session it stands for.
        if (!local.transaction()) {
            localError = local.lastError();
        } else {
            held = outboxChange(local, id, &localError);
            if (held && !localError.isValid())
                kept = readSession(local, id, &localError);
            local.commit();
        }
        if (localError.isValid())
            return fail(Sent::LocalFailed);
        if (!held)
            return fail(Sent::NotWaiting); // another instance sent it meanwhile
        change = *held;
        if (!kept)
            return fail(Sent::Gone);
        bool ok = !writeSession(server, kept->session).isValid();
        for (const CardRecord& card : kept->cards)
            ok = ok && !writeCard(server, id, card).isValid();
        ok = ok && server.commit();
        if (!ok || deadline.expired())
            return fail(Sent::ServerFailed);
        return Sent::Sent;
    }

    HistoryWriter::State& s_;
    QString localName_;
    QString serverName_;
    ClassServerSettings server_;
    bool localOpen_ = false;
    int generation_ = 0;
    bool serverOpen_ = false;
};

// Keeps the records for the next start in the side file; failing that, says so now and leaves
// word for the next start.
void keepForNextStart(const HistoryPlaces& places, const QList<PendingRecord>& records) {
    const QString side = pendingFileOf(places.localFile);
    // The history's folder may never have been made in this run (its file never opened).
    const QString folder = QFileInfo(side).absolutePath();
    if (!QFileInfo::exists(folder) && QDir().mkpath(folder))
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    const QString why = appendPendingRecords(side, records);
    if (why.isEmpty())
        return;
    sayOnStandardError(notKeptNowText(side, why));
    const QString notePath = lostRecordsNoteOf(places);
    if (notePath.isEmpty())
        return;
    QDir().mkpath(QFileInfo(notePath).absolutePath());
    QFile note(notePath);
    if (note.open(QIODevice::Append)) {
        note.write(QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toUtf8() + ' ' +
                   QByteArray::number(records.size()) + '\n');
        note.flush();
    }
}

} // namespace

QString lostRecordsNoteOf(const HistoryPlaces& places) {
    if (places.classServerFile.isEmpty())
        return {};
    return QFileInfo(places.classServerFile).dir().filePath(QStringLiteral("history-not-kept"));
}

HistoryWriter::HistoryWriter(HistoryPlaces places, milliseconds retryPause)
    : state_(std::make_shared<State>()) {
    state_->places = std::move(places);
    state_->retryPause = retryPause;
    const int n = ++writerCount;
    state_->localThread = std::thread([state = state_, n] { LocalRun(*state, n).run(); });
    state_->senderThread = std::thread([state = state_, n] { SenderRun(*state, n).run(); });
}

HistoryWriter::~HistoryWriter() {
    finishWrites(milliseconds(0), milliseconds(0));
}

void HistoryWriter::sessionStarted(const SessionRecord& session) {
    state_->queue(PendingRecord::started(session));
}

void HistoryWriter::cardAnswered(const QString& sessionId, const CardRecord& card) {
    state_->queue(PendingRecord::answered(sessionId, card));
}

void HistoryWriter::sessionEnded(const SessionRecord& session) {
    state_->queue(PendingRecord::ended(session));
}

void HistoryWriter::pupilNamed(const QString& sessionId, const QString& name) {
    state_->queue(PendingRecord::named(sessionId, name));
}

bool HistoryWriter::waitUntilWritten(milliseconds limit) {
    std::unique_lock lock(state_->mutex);
    return state_->settled.wait_for(lock, limit, [this] { return state_->written(); });
}

void HistoryWriter::retryNow() {
    {
        std::lock_guard lock(state_->mutex);
        state_->retryLocal = true;
        state_->retryServer = true;
    }
    state_->wake.notify_all();
}

bool HistoryWriter::finishWrites(milliseconds localLimit, milliseconds serverLimit) {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    if (s.finished)
        return !s.abandoned;
    s.finished = true;

    // The local writes: what is pending goes now, without the settling pause.
    const auto localDeadline = Clock::now() + localLimit;
    s.finishing = true;
    s.retryLocal = true;
    s.wake.notify_all();
    s.settled.wait_until(lock, localDeadline,
                         [&s] { return s.localDone || s.localOff || s.localWritten(); });
    s.stopLocal = true;
    // The first may still be being written; should it get in after all, the side file's copy
    // changes nothing.
    const QList<PendingRecord> left(s.jobs.begin(), s.jobs.end());
    s.wake.notify_all();
    lock.unlock();
    if (!left.isEmpty())
        keepForNextStart(s.places, left);
    lock.lock();

    // The server: the sessions just written, and any others waiting, for as long as allowed.
    const auto serverDeadline = Clock::now() + serverLimit;
    s.retryServer = true;
    s.wake.notify_all();
    s.settled.wait_until(lock, serverDeadline,
                         [&s] { return s.senderDone || !s.localReady || s.serverWritten(); });
    s.stopSender = true;
    s.wake.notify_all();

    s.settled.wait_until(lock, Clock::now() + kStopGrace,
                         [&s] { return s.localDone && s.senderDone; });
    const bool localDone = s.localDone;
    const bool senderDone = s.senderDone;
    s.abandoned = !localDone || !senderDone;
    lock.unlock();
    // A thread still inside a call (a stalled server, a file held by another program) is left
    // to the end of the process; it touches only the state it shares.
    if (localDone)
        s.localThread.join();
    else
        s.localThread.detach();
    if (senderDone)
        s.senderThread.join();
    else
        s.senderThread.detach();
    return localDone && senderDone;
}

HistoryWriter::ChoreOutcome HistoryWriter::runOnHistoryFile(FileChore chore, milliseconds limit) {
    auto queued = std::make_shared<QueuedChore>();
    queued->chore = std::move(chore);
    std::unique_lock lock(state_->mutex);
    state_->chores.push_back(queued);
    state_->wake.notify_all();
    // A history off for the run never takes it: said at once rather than after the limit.
    state_->settled.wait_for(lock, limit, [this, &queued] {
        return queued->done || (state_->localOff && !queued->begun);
    });
    if (queued->done)
        return {ChoreRun::Done, queued->error};
    if (queued->begun)
        return {ChoreRun::Unfinished, {}};
    queued->givenUp = true;
    return {ChoreRun::NotRun, {}};
}

QString HistoryWriter::problem() const {
    std::lock_guard lock(state_->mutex);
    QStringList parts;
    for (const QString& part : {state_->earlierLoss, state_->localNote, state_->localProblem,
                                state_->sideProblem, state_->serverProblem})
        if (!part.isEmpty())
            parts << part;
    return parts.join(QLatin1Char('\n'));
}

} // namespace numbrook
