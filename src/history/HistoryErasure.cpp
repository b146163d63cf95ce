/*
 * Removes a pupil's records, or the whole history, from the local database file, the writer's
 * queue and the files beside it, and a pupil's also from the class server. HistoryEraser hands the
 * local part to the history writer as a chore with two steps, one for the database and one for the
 * queued records, and goes on only when that chore is done without an error. forgetIn is the
 * shared core for both databases: one transaction that finds sessions by pupil key and deletes
 * them. The ids removed locally are then passed to the server step, which locks out sends of those
 * sessions before it reads.
 */
#include "history/HistoryErasure.h"

#include "engine/SessionRecord.h"
#include "history/ClassServer.h"
#include "history/HistoryFiles.h"
#include "history/LocalHistory.h"
#include "history/PendingRecords.h"
#include "history/ServerDeadline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>
#include <atomic>

namespace numbrook {

namespace {

// Done arrives here only with an error from the chore: the file was reached but the transaction
// was given up, so "Nothing was removed" holds. Unfinished leaves the result open, so its text
// must not claim either way.
QString notDoneText(HistoryWriter::ChoreRun run, const QString& path, const QSqlError& error) {
    switch (run) {
    case HistoryWriter::ChoreRun::Done:
        return QCoreApplication::translate("numbrook::HistoryEraser", "Nothing was removed: %1")
            .arg(localProblem(path, error));
    case HistoryWriter::ChoreRun::NotRun:
        return QCoreApplication::translate(
            "numbrook::HistoryEraser",
            "Nothing was removed: the history file could not be opened in time.");
    case HistoryWriter::ChoreRun::Unfinished:
        break;
    }
    return QCoreApplication::translate(
        "numbrook::HistoryEraser",
        "The history file did not answer in time: the removal may not be complete. "
        "Try again.");
}

// Tells the two databases apart by driver: the outbox is cleared only in the SQLite file, and the
// send locks are PostgreSQL functions.
bool isLocalFile(const QSqlDatabase& db) {
    return db.driverName() == QLatin1String("QSQLITE");
}

// The sessions whose stored name has the pupil's key. Read whole and compared here rather than
// by the pupil_key column, which an older program filled by another rule.
QStringList sessionsOf(QSqlDatabase& db, const QString& key, QSqlError* error) {
    QStringList ids;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT id, pupil FROM sessions WHERE pupil IS NOT NULL"))) {
        *error = query.lastError();
        return {};
    }
    while (query.next())
        if (pupilKey(query.value(1).toString()) == key)
            ids << query.value(0).toString();
    // next() returns false both after the last row and on a read error, so the error must be
    // looked at here. The ids gathered so far are still returned, and the caller must check the
    // error before using them.
    if (query.lastError().isValid())
        *error = query.lastError();
    return ids;
}

// Runs inside the caller's transaction and neither commits nor rolls back. Each statement is
// prepared once and run per id: two sessions in the local file make three statements of two runs,
// six in all. Cards go before the sessions they refer to. With no ids nothing is run and the
// invalid error returned means success.
QSqlError removeSessions(QSqlDatabase& db, const QStringList& ids) {
    QStringList statements = {QStringLiteral("DELETE FROM cards WHERE session_id = ?"),
                              QStringLiteral("DELETE FROM sessions WHERE id = ?")};
    if (isLocalFile(db))
        statements << QStringLiteral("DELETE FROM outbox WHERE session_id = ?");
    for (const QString& statement : statements) {
        QSqlQuery query(db);
        query.prepare(statement);
        for (const QString& id : ids) {
            query.bindValue(0, id);
            if (!query.exec())
                return query.lastError();
        }
    }
    return {};
}

// Takes the error by value, so callers have read it before the rollback runs and can pass it on
// unchanged.
QSqlError failed(QSqlDatabase& db, QSqlError error) {
    db.rollback();
    return error;
}

// Two results in one call: `answered` is false when the query failed, while a false return with
// `answered` true means the role lacks the right on at least one table. The caller turns the first
// into Failed and the second into NotAllowed.
bool mayDelete(QSqlDatabase& server, bool* answered) {
    QSqlQuery query(server);
    *answered = query.exec(QStringLiteral("SELECT has_table_privilege('sessions', 'DELETE')"
                                          " AND has_table_privilege('cards', 'DELETE')")) &&
                query.next();
    return *answered && query.value(0).toBool();
}

// Waits for the sends under way of these sessions, from any computer, and holds off later
// ones until the transaction ends: a send that read a session before this computer forgot it
// then reaches the server first, and is removed with the rest.
QSqlError waitForSends(QSqlDatabase& server, const QStringList& ids) {
    // The lock belongs to the transaction, so commit or rollback releases it and no unlock is
    // needed. Two ids with the same hashtext value share a lock, which can only make a call wait
    // longer than it had to.
    QSqlQuery lock(server);
    lock.prepare(
        QStringLiteral("SELECT pg_advisory_xact_lock(%1, hashtext(?))").arg(kSendLockClass));
    for (const QString& id : ids) {
        lock.bindValue(0, id);
        if (!lock.exec())
            return lock.lastError();
    }
    return {};
}

// An empty key returns before any transaction, with no ids and no error, so a blank name can never
// match sessions whose own key is empty. Each later step runs only while the error is still
// invalid, and a failure at any of them, the commit included, ends in one rollback.
Forgotten forgetIn(QSqlDatabase& db, const QString& name, const QStringList& sending) {
    Forgotten forgotten;
    const QString key = pupilKey(name);
    if (key.isEmpty())
        return forgotten;
    if (!db.transaction()) {
        forgotten.error = db.lastError();
        return forgotten;
    }
    // The locks come before the read: a send that finishes while this waits is then among the rows
    // sessionsOf finds. The local file needs none.
    QSqlError error = isLocalFile(db) ? QSqlError() : waitForSends(db, sending);
    QStringList ids;
    if (!error.isValid())
        ids = sessionsOf(db, key, &error);
    if (!error.isValid())
        error = removeSessions(db, ids);
    if (!error.isValid() && !db.commit())
        error = db.lastError();
    if (error.isValid()) {
        forgotten.error = failed(db, error);
        return forgotten;
    }
    // Filled in only after the commit, so a result with an error never lists sessions as removed.
    forgotten.sessionIds = ids;
    return forgotten;
}

} // namespace

Forgotten forgetPupilInFile(QSqlDatabase& db, const QString& name) {
    return forgetIn(db, name, {});
}

ServerForgetting forgetPupilOnServer(QSqlDatabase& server, const QString& name,
                                     const QStringList& forgottenHere) {
    ServerForgetting result;
    bool answered = false;
    if (!mayDelete(server, &answered)) {
        result.outcome =
            answered ? ServerForgetting::Outcome::NotAllowed : ServerForgetting::Outcome::Failed;
        return result;
    }
    const Forgotten forgotten = forgetIn(server, name, forgottenHere);
    // The outcome still has its default, Failed, so returning the result as it is reports the
    // failure.
    if (forgotten.error.isValid())
        return result;
    result.outcome = ServerForgetting::Outcome::Forgotten;
    result.sessions = static_cast<int>(forgotten.sessionIds.size());
    return result;
}

// Uses the same all-or-nothing rule as forgetIn: if the second table fails, the rollback brings
// back the rows of the first.
QSqlError emptyHistoryFile(QSqlDatabase& db) {
    if (!db.transaction())
        return db.lastError();
    // Cards first: they refer to their sessions.
    for (const char* table : {"cards", "sessions", "outbox"}) {
        QSqlQuery query(db);
        if (!query.exec(QStringLiteral("DELETE FROM ") + QLatin1String(table)))
            return failed(db, query.lastError());
    }
    if (!db.commit())
        return failed(db, db.lastError());
    return {};
}

QStringList removeCopiesBeside(const QString& path) {
    // Two damaged copies make five paths: the side file, and each copy with its journal. A path
    // where nothing exists is not Plain, so it is skipped and not reported as kept.
    QStringList files = {pendingFileOf(path)};
    for (const QString& copy : movedAsideCopies(path))
        files << copy << copy + QStringLiteral("-journal");
    QStringList kept;
    // Only the plain files the history made: a link someone put in their place is left alone,
    // as the history leaves it.
    for (const QString& file : files)
        if (lookAt(file).kind == EntryKind::Plain && !QFile::remove(file))
            kept << file;
    return kept;
}

namespace {

// The queued records of the sessions in `ids`, and of any session the queue itself gives the
// pupil's name, are dropped: they would bring the pupil back.
void dropQueuedSessions(std::deque<PendingRecord>& queued, QSet<QString> ids, const QString& key) {
    // Two passes, because a record can stand in the queue before the one that names its session.
    // With an Answered record of session A followed by a Named one carrying the pupil's name, the
    // first pass learns A from the second record and the erase then drops both. `ids` is a copy,
    // so adding to it leaves the caller's set alone.
    for (const PendingRecord& record : queued) {
        const QString name =
            record.kind == PendingRecord::Kind::Named ? record.name : record.session.pupil;
        if (record.kind != PendingRecord::Kind::Answered && pupilKey(name) == key)
            ids.insert(record.sessionOf());
    }
    std::erase_if(queued, [&ids](const PendingRecord& r) { return ids.contains(r.sessionOf()); });
}

// Numbers the connections, since Qt keeps them in one table by name and a repeated name would
// replace a connection still in use. Atomic, so calls on different threads get different numbers.
std::atomic<int> serverCalls{0};

ServerForgetting forgetOnClassServer(const ClassServerSettings& settings, const QString& name,
                                     const QStringList& forgottenHere) {
    const QString connection = QStringLiteral("numbrook-forget-%1").arg(++serverCalls);
    ServerForgetting result;
    const int seconds = static_cast<int>(
        std::chrono::duration_cast<std::chrono::seconds>(kServerCallDeadline).count());
    // An empty string means the connection opened. Otherwise the result keeps its default, Failed,
    // and only the connection's name is left to clear up.
    if (openClassServer(connection, settings, seconds).isEmpty()) {
        QSqlDatabase server = QSqlDatabase::database(connection, false);
        {
            // The inner braces end the deadline before the connection is closed.
            const ServerDeadline deadline(server, kServerCallDeadline);
            result = forgetPupilOnServer(server, name, forgottenHere);
            // A call that outran the deadline counts as Failed with no sessions, whatever it
            // returned.
            if (deadline.expired())
                result = {};
        }
        server.close();
    }
    // Must come after `server` has gone out of scope: Qt requires that no QSqlDatabase object
    // still uses a connection when it is removed.
    QSqlDatabase::removeDatabase(connection);
    return result;
}

} // namespace

ErasureReport HistoryEraser::forgetPupil(const QString& name) {
    ErasureReport report;
    const QString key = pupilKey(name);
    if (key.isEmpty()) {
        report.text = QCoreApplication::translate(
            "numbrook::HistoryEraser", "Nothing was removed: no pupil's name was given.");
        return report;
    }
    // Shared by both closures and this method, so the result stays alive as long as any of them
    // does, even if this method has stopped waiting and returned.
    auto forgotten = std::make_shared<Forgotten>();
    HistoryWriter::FileChore chore;
    chore.onFile = [forgotten, name](QSqlDatabase& db) {
        *forgotten = forgetPupilInFile(db, name);
        return forgotten->error;
    };
    // Reads the ids that onFile stored, so it depends on the database step having run first.
    chore.onQueue = [forgotten, key](std::deque<PendingRecord>& queued) {
        dropQueuedSessions(
            queued, QSet<QString>(forgotten->sessionIds.cbegin(), forgotten->sessionIds.cend()),
            key);
    };
    const HistoryWriter::ChoreOutcome outcome = writer_.runOnHistoryFile(chore, kErasureWait);
    if (outcome.run != HistoryWriter::ChoreRun::Done || outcome.error.isValid()) {
        report.text = notDoneText(outcome.run, places_.localFile, outcome.error);
        return report;
    }
    // From here the report counts as done, whatever the server answers; its outcome is kept apart
    // in report.server.
    report.done = true;
    report.sessionsHere = static_cast<int>(forgotten->sessionIds.size());
    QStringList lines = {
        QCoreApplication::translate("numbrook::HistoryEraser",
                                    "Sessions of %1 forgotten on this computer: %2.")
            .arg(storedName(name), QString::number(report.sessionsHere))};
    const ClassServerSettings settings = readClassServerSettings(places_.classServerFile);
    report.serverSet = settings.configured;
    if (report.serverSet) {
        report.server = forgetOnClassServer(settings, name, forgotten->sessionIds);
        switch (report.server.outcome) {
        case ServerForgetting::Outcome::Forgotten:
            lines << QCoreApplication::translate("numbrook::HistoryEraser",
                                                 "Sessions forgotten on the class server: %1.")
                         .arg(report.server.sessions);
            break;
        case ServerForgetting::Outcome::NotAllowed:
            lines << QCoreApplication::translate(
                "numbrook::HistoryEraser",
                "The class server kept them: this account may not delete there; a "
                "teacher's account can.");
            break;
        case ServerForgetting::Outcome::Failed:
            lines << QCoreApplication::translate(
                "numbrook::HistoryEraser",
                "The class server kept them: it did not answer or refused.");
            break;
        }
    }
    lines << QCoreApplication::translate("numbrook::HistoryEraser",
                                         "Other computers' history files keep their copies.");
    report.text = lines.join(QLatin1Char(' '));
    return report;
}

// The queue is cleared along with the tables, or its records would be written back into the
// emptied file. The side file and damaged copies are removed only after that chore succeeded, so
// an early return leaves them in place. A file that cannot be removed is named in the text but
// does not undo `done`.
ErasureReport HistoryEraser::deleteWholeHistory() {
    ErasureReport report;
    HistoryWriter::FileChore chore;
    chore.onFile = [](QSqlDatabase& db) { return emptyHistoryFile(db); };
    chore.onQueue = [](std::deque<PendingRecord>& queued) { queued.clear(); };
    const HistoryWriter::ChoreOutcome outcome = writer_.runOnHistoryFile(chore, kErasureWait);
    if (outcome.run != HistoryWriter::ChoreRun::Done || outcome.error.isValid()) {
        report.text = notDoneText(outcome.run, places_.localFile, outcome.error);
        return report;
    }
    report.done = true;
    QStringList lines = {QCoreApplication::translate("numbrook::HistoryEraser",
                                                     "This computer's history was deleted.")};
    QStringList kept;
    for (const QString& file : removeCopiesBeside(places_.localFile))
        kept << QDir::toNativeSeparators(file);
    if (!kept.isEmpty())
        lines << QCoreApplication::translate("numbrook::HistoryEraser",
                                             "These files could not be removed: %1.")
                     .arg(kept.join(QStringLiteral(", ")));
    lines << QCoreApplication::translate("numbrook::HistoryEraser",
                                         "The class server was not touched.");
    report.text = lines.join(QLatin1Char(' '));
    return report;
}

} // namespace numbrook
