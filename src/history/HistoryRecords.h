#pragma once

#include "engine/SessionRecord.h"

#include <QList>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <optional>

class QSqlDatabase;

namespace numbrook {

// The history's rows as records, on any database prepared by prepareHistorySchema (the local
// SQLite file or the class server alike). Each write is one statement, upserting by its key,
// so that writing the same record twice leaves one row. Every write returns the driver's error,
// invalid on success.
QSqlError writeSession(QSqlDatabase& db, const SessionRecord& session);
QSqlError writeCard(QSqlDatabase& db, const QString& sessionId, const CardRecord& card);
QSqlError writePupil(QSqlDatabase& db, const QString& sessionId, const QString& name);

// The outbox of the local file: the sessions the class server has yet to get, each with the
// number of its latest change. markForServer draws a new number for the session (numbers only
// ever go up, so one is never drawn twice); markSent removes the session's row only while it
// still holds `change`, so that a change made after the sender read the session is sent too.
QSqlError markForServer(QSqlDatabase& db, const QString& sessionId);
QSqlError markSent(QSqlDatabase& db, const QString& sessionId, qint64 change);

struct OutboxEntry {
    QString sessionId;
    qint64 change = 0;
};
// At most `limit` rows, by session id; empty on failure, with `error` set when given.
QList<OutboxEntry> outboxEntries(QSqlDatabase& db, int limit = -1, QSqlError* error = nullptr);
// The change the outbox holds for the session; nullopt when it holds none (or on failure, with
// `error` set).
std::optional<qint64> outboxChange(QSqlDatabase& db, const QString& sessionId,
                                   QSqlError* error = nullptr);

struct KeptSession {
    SessionRecord session;
    QList<CardRecord> cards; // by number
};
// nullopt when the session is not kept, or when it could not be read (then with `error` set,
// when given).
std::optional<KeptSession> readSession(QSqlDatabase& db, const QString& sessionId,
                                       QSqlError* error = nullptr);

// The stored signs of the ticked operations, in the table's order; a sign of no operation is
// passed over when read.
QString operationSigns(const OperationSet& operations);
OperationSet operationsFromSigns(const QString& signs);

} // namespace numbrook
