#include "history/HistoryRecords.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace numbrook {

namespace {

QString utcText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODate);
}

QVariant textOrNull(const QString& text) {
    return text.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(text);
}

// Empty text is stored as such: a null QString would be bound as NULL.
QString text(const QString& value) {
    return value.isNull() ? QStringLiteral("") : value;
}

QSqlError run(QSqlQuery& query) {
    return query.exec() ? QSqlError() : query.lastError();
}

// The same for a reading, whose caller may ask for the failure beside the rows it gets.
bool ran(QSqlQuery& query, QSqlError* error) {
    if (query.exec())
        return true;
    if (error)
        *error = query.lastError();
    return false;
}

} // namespace

QString operationSigns(const OperationSet& operations) {
    QString signs;
    for (const OperationFacts& op : kAllOperations)
        if (operations.contains(op.operation))
            signs += QLatin1Char(op.storedSign);
    return signs;
}

OperationSet operationsFromSigns(const QString& signs) {
    OperationSet operations;
    for (const QChar sign : signs)
        if (const OperationFacts* op = operationOfSign(sign))
            operations.add(op->operation);
    return operations;
}

QSqlError writeSession(QSqlDatabase& db, const SessionRecord& s) {
    QSqlQuery query(db);
    // A name already given stays when a later write of the session carries none.
    query.prepare(QStringLiteral(
        "INSERT INTO sessions (id, host, pupil, pupil_key, started_utc, finished_utc, operations,"
        " smallest, largest, problems_asked, right_first, percentage, grade, elapsed_seconds,"
        " finished, practice) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (id) DO UPDATE SET host = excluded.host,"
        " pupil = COALESCE(excluded.pupil, sessions.pupil),"
        " pupil_key = COALESCE(excluded.pupil_key, sessions.pupil_key),"
        " started_utc = excluded.started_utc, finished_utc = excluded.finished_utc,"
        " operations = excluded.operations, smallest = excluded.smallest,"
        " largest = excluded.largest, problems_asked = excluded.problems_asked,"
        " right_first = excluded.right_first, percentage = excluded.percentage,"
        " grade = excluded.grade, elapsed_seconds = excluded.elapsed_seconds,"
        " finished = excluded.finished, practice = excluded.practice"));
    query.addBindValue(s.id);
    query.addBindValue(text(s.host));
    query.addBindValue(textOrNull(s.pupil));
    query.addBindValue(textOrNull(pupilKey(s.pupil)));
    query.addBindValue(utcText(s.startedUtc));
    query.addBindValue(utcText(s.finishedUtc.isValid() ? s.finishedUtc : s.startedUtc));
    query.addBindValue(text(operationSigns(s.operations)));
    query.addBindValue(s.smallest);
    query.addBindValue(s.largest);
    query.addBindValue(s.problemsAsked);
    query.addBindValue(s.rightFirst);
    query.addBindValue(s.percentage);
    query.addBindValue(text(s.grade));
    query.addBindValue(s.elapsedSeconds);
    query.addBindValue(s.finished ? 1 : 0);
    query.addBindValue(s.practice ? 1 : 0);
    return run(query);
}

QSqlError writeCard(QSqlDatabase& db, const QString& sessionId, const CardRecord& c) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "INSERT INTO cards (session_id, number, problem, operation, left_operand, right_operand,"
        " right_answer, first_answer, correct) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"
        " ON CONFLICT (session_id, number) DO UPDATE SET problem = excluded.problem,"
        " operation = excluded.operation, left_operand = excluded.left_operand,"
        " right_operand = excluded.right_operand, right_answer = excluded.right_answer,"
        " first_answer = excluded.first_answer, correct = excluded.correct"));
    query.addBindValue(sessionId);
    query.addBindValue(c.number);
    query.addBindValue(text(c.problem));
    query.addBindValue(static_cast<int>(c.operation));
    query.addBindValue(c.left);
    query.addBindValue(c.right);
    query.addBindValue(c.rightAnswer);
    query.addBindValue(c.firstAnswer ? QVariant(*c.firstAnswer)
                                     : QVariant(QMetaType(QMetaType::Double)));
    query.addBindValue(c.correct ? 1 : 0);
    return run(query);
}

QSqlError writePupil(QSqlDatabase& db, const QString& sessionId, const QString& name) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("UPDATE sessions SET pupil = ?, pupil_key = ? WHERE id = ?"));
    query.addBindValue(textOrNull(name));
    query.addBindValue(textOrNull(pupilKey(name)));
    query.addBindValue(sessionId);
    return run(query);
}

QSqlError markForServer(QSqlDatabase& db, const QString& sessionId) {
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("UPDATE outbox_changes SET last_change = last_change + 1")))
        return query.lastError();
    if (query.numRowsAffected() == 0 &&
        !query.exec(QStringLiteral("INSERT INTO outbox_changes (last_change) VALUES (1)")))
        return query.lastError();
    // SQLite reads "ON CONFLICT" after a bare SELECT as part of a join: hence the WHERE.
    query.prepare(QStringLiteral(
        "INSERT INTO outbox (session_id, change_count) SELECT ?, max(last_change)"
        " FROM outbox_changes WHERE 1 = 1"
        " ON CONFLICT (session_id) DO UPDATE SET change_count = excluded.change_count"));
    query.addBindValue(sessionId);
    return run(query);
}

QSqlError markSent(QSqlDatabase& db, const QString& sessionId, qint64 change) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral("DELETE FROM outbox WHERE session_id = ? AND change_count = ?"));
    query.addBindValue(sessionId);
    query.addBindValue(change);
    return run(query);
}

QList<OutboxEntry> outboxEntries(QSqlDatabase& db, int limit, QSqlError* error) {
    QList<OutboxEntry> entries;
    QSqlQuery query(db);
    query.setForwardOnly(true);
    QString sql = QStringLiteral("SELECT session_id, change_count FROM outbox ORDER BY session_id");
    if (limit >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit);
    if (!query.exec(sql)) {
        if (error)
            *error = query.lastError();
        return {};
    }
    while (query.next())
        entries.push_back({query.value(0).toString(), query.value(1).toLongLong()});
    return entries;
}

std::optional<qint64> outboxChange(QSqlDatabase& db, const QString& sessionId, QSqlError* error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT change_count FROM outbox WHERE session_id = ?"));
    query.addBindValue(sessionId);
    if (!ran(query, error))
        return std::nullopt;
    if (!query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}

std::optional<KeptSession> readSession(QSqlDatabase& db, const QString& sessionId,
                                       QSqlError* error) {
    QSqlQuery query(db);
    query.prepare(QStringLiteral(
        "SELECT host, pupil, started_utc, finished_utc, operations, smallest, largest,"
        " problems_asked, right_first, percentage, grade, elapsed_seconds, finished, practice"
        " FROM sessions WHERE id = ?"));
    query.addBindValue(sessionId);
    if (!ran(query, error))
        return std::nullopt;
    if (!query.next())
        return std::nullopt;
    KeptSession kept;
    SessionRecord& s = kept.session;
    s.id = sessionId;
    s.host = query.value(0).toString();
    s.pupil = query.value(1).toString();
    s.startedUtc = QDateTime::fromString(query.value(2).toString(), Qt::ISODate);
    s.finishedUtc = QDateTime::fromString(query.value(3).toString(), Qt::ISODate);
    s.operations = operationsFromSigns(query.value(4).toString());
    s.smallest = query.value(5).toDouble();
    s.largest = query.value(6).toDouble();
    s.problemsAsked = query.value(7).toInt();
    s.rightFirst = query.value(8).toInt();
    s.percentage = query.value(9).toDouble();
    s.grade = query.value(10).toString();
    s.elapsedSeconds = query.value(11).toLongLong();
    s.finished = query.value(12).toInt() != 0;
    s.practice = query.value(13).toInt() != 0;

    QSqlQuery cards(db);
    cards.prepare(QStringLiteral(
        "SELECT number, problem, operation, left_operand, right_operand, right_answer,"
        " first_answer, correct FROM cards WHERE session_id = ? ORDER BY number"));
    cards.addBindValue(sessionId);
    if (!ran(cards, error))
        return std::nullopt;
    while (cards.next()) {
        CardRecord c;
        c.number = cards.value(0).toInt();
        c.problem = cards.value(1).toString();
        // A code this program does not know is kept as it is, so that the card goes to the
        // class server as it was written; the readers leave such a session out.
        c.operation = static_cast<Operation>(cards.value(2).toInt());
        c.left = cards.value(3).toDouble();
        c.right = cards.value(4).toDouble();
        c.rightAnswer = cards.value(5).toDouble();
        if (!cards.value(6).isNull())
            c.firstAnswer = cards.value(6).toDouble();
        c.correct = cards.value(7).toInt() != 0;
        kept.cards << c;
    }
    return kept;
}

} // namespace numbrook
