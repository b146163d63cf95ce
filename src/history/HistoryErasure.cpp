#include "history/HistoryErasure.h"

#include "engine/SessionRecord.h"
#include "history/LocalHistory.h"
#include "history/PendingRecords.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace numbrook {

namespace {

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
    if (query.lastError().isValid())
        *error = query.lastError();
    return ids;
}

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

QSqlError failed(QSqlDatabase& db, QSqlError error) {
    db.rollback();
    return error;
}

bool mayDelete(QSqlDatabase& server, bool* answered) {
    QSqlQuery query(server);
    *answered = query.exec(QStringLiteral("SELECT has_table_privilege('sessions', 'DELETE')"
                                          " AND has_table_privilege('cards', 'DELETE')")) &&
                query.next();
    return *answered && query.value(0).toBool();
}

} // namespace

Forgotten forgetPupilInFile(QSqlDatabase& db, const QString& name) {
    Forgotten forgotten;
    const QString key = pupilKey(name);
    if (key.isEmpty())
        return forgotten;
    if (!db.transaction()) {
        forgotten.error = db.lastError();
        return forgotten;
    }
    QSqlError error;
    const QStringList ids = sessionsOf(db, key, &error);
    if (!error.isValid())
        error = removeSessions(db, ids);
    if (!error.isValid() && !db.commit())
        error = db.lastError();
    if (error.isValid()) {
        forgotten.error = failed(db, error);
        return forgotten;
    }
    forgotten.sessionIds = ids;
    return forgotten;
}

ServerForgetting forgetPupilOnServer(QSqlDatabase& server, const QString& name) {
    ServerForgetting result;
    bool answered = false;
    if (!mayDelete(server, &answered)) {
        result.outcome =
            answered ? ServerForgetting::Outcome::NotAllowed : ServerForgetting::Outcome::Failed;
        return result;
    }
    const Forgotten forgotten = forgetPupilInFile(server, name);
    if (forgotten.error.isValid())
        return result;
    result.outcome = ServerForgetting::Outcome::Forgotten;
    result.sessions = static_cast<int>(forgotten.sessionIds.size());
    return result;
}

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
    // The rows are gone once committed; should the rebuild fail, only their free pages stay.
    QSqlQuery(db).exec(QStringLiteral("VACUUM"));
    return {};
}

QStringList removeCopiesBeside(const QString& path) {
    QStringList files = {pendingFileOf(path)};
    for (const QString& copy : movedAsideCopies(path))
        files << copy << copy + QStringLiteral("-journal");
    QStringList kept;
    for (const QString& file : files)
        if (QFile::exists(file) && !QFile::remove(file))
            kept << file;
    return kept;
}

} // namespace numbrook
