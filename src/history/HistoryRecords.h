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

// The outbox of the local file: the sessions the class server has yet to get.
QSqlError markForServer(QSqlDatabase& db, const QString& sessionId);
QSqlError markSent(QSqlDatabase& db, const QString& sessionId);
QStringList sessionsForServer(QSqlDatabase& db);

struct KeptSession {
    SessionRecord session;
    QList<CardRecord> cards; // by number
};
std::optional<KeptSession> readSession(QSqlDatabase& db, const QString& sessionId);

// "+-x/" in that order, for the ticked operations.
QString operationSigns(const OperationSet& operations);
OperationSet operationsFromSigns(const QString& signs);

} // namespace numbrook
