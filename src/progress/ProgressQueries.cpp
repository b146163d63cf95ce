#include "progress/ProgressQueries.h"

#include "engine/Operations.h"

#include <QCoreApplication>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>

namespace numbrook {

QString serverGaveUpProblem() {
    return QStringLiteral("the server gave up waiting");
}

QString noNameLabel() {
    return QCoreApplication::translate("numbrook::ProgressQueries", "(no name)");
}

namespace {

// The filters' fixed texts; the values go in bound, in the order of bindFilter.
QString whereFilter(const PupilFilter& filter) {
    if (filter.everyone)
        return {};
    return filter.key.isNull() ? QStringLiteral(" WHERE s.pupil_key IS NULL")
                               : QStringLiteral(" WHERE s.pupil_key = ?");
}

void bindFilter(QSqlQuery& query, const PupilFilter& filter) {
    if (filter.everyone)
        return;
    if (!filter.key.isNull())
        query.addBindValue(filter.key);
}

// The stored signs of the operations whose bits (in the order of kAllOperations) are set.
QString askedSigns(int bits) {
    QString signs;
    for (std::size_t i = 0; i < kOperationCount; ++i)
        if (bits & (1 << i))
            signs += QLatin1Char(kAllOperations[i].storedSign);
    return signs;
}

// The columns of the table in the order of SessionColumn, as the query names them.
constexpr std::array<const char*, kColumnCount> kColumnNames{
    "id",       "finished_utc",    "pupil",          "host",        "operations",
    "smallest", "largest",         "problems_asked", "right_first", "percentage",
    "grade",    "elapsed_seconds", "finished",       "practice"};

} // namespace

bool runProgressQuery(QSqlQuery& query, const QString& what, QString& error) {
    // A statement that could not be prepared (the server gave up waiting for a lock while it
    // looked the tables up) is not run: the driver would send an empty one in its place, and
    // its complaint would hide the real one.
    if (!query.lastError().isValid() && query.exec())
        return true;
    const QString code = query.lastError().nativeErrorCode();
    // The server's own bounds on a statement and on a lock wait: it did not answer in time.
    if (code == QLatin1String("55P03") || code == QLatin1String("57014"))
        error = serverGaveUpProblem();
    else
        error = what + QStringLiteral(": ") + query.lastError().text();
    return false;
}

QDateTime utcFromText(const QString& text) {
    QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    return time.toUTC();
}

QList<PupilChoice> listPupils(QSqlDatabase& db, QString& error) {
    QSqlQuery groups(db);
    groups.setForwardOnly(true);
    groups.prepare(QStringLiteral("SELECT pupil_key, COUNT(*) FROM sessions GROUP BY pupil_key"));
    if (!runProgressQuery(groups, QStringLiteral("cannot list the pupils"), error))
        return {};

    QList<PupilChoice> pupils;
    while (groups.next()) {
        PupilChoice choice;
        const QVariant key = groups.value(0);
        choice.filter = PupilFilter::pupil(key.isNull() ? QString() : key.toString());
        choice.sessions = groups.value(1).toInt();
        pupils.append(choice);
    }

    // The name as it was typed last, on whichever computer; the key folds case and blanks away.
    QSqlQuery name(db);
    name.setForwardOnly(true);
    name.prepare(QStringLiteral("SELECT pupil FROM sessions s WHERE s.pupil_key = ?"
                                " ORDER BY s.finished_utc DESC, s.id DESC LIMIT 1"));
    for (PupilChoice& choice : pupils) {
        if (choice.filter.key.isEmpty()) {
            choice.label = noNameLabel();
            continue;
        }
        name.addBindValue(choice.filter.key);
        if (!runProgressQuery(name, QStringLiteral("cannot read a pupil's name"), error))
            return {};
        choice.name = name.next() ? name.value(0).toString().trimmed() : choice.filter.key;
        choice.label = choice.name;
    }

    std::sort(pupils.begin(), pupils.end(), listedBefore);
    return pupils;
}

bool listedBefore(const PupilChoice& a, const PupilChoice& b) {
    const bool aNamed = !a.filter.key.isEmpty();
    const bool bNamed = !b.filter.key.isEmpty();
    if (aNamed != bNamed)
        return aNamed;
    const int byName = a.label.localeAwareCompare(b.label);
    return byName != 0 ? byName < 0 : a.filter.key < b.filter.key;
}

QList<ChartPoint> chartPoints(QSqlDatabase& db, const PupilFilter& filter, int limit,
                              QString& error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT s.finished_utc, s.percentage, s.pupil_key, s.pupil"
                                 " FROM sessions s") +
                  whereFilter(filter) +
                  QStringLiteral(" ORDER BY s.finished_utc DESC, s.id DESC LIMIT ?"));
    bindFilter(query, filter);
    query.addBindValue(limit);
    if (!runProgressQuery(query, QStringLiteral("cannot read the percentages"), error))
        return {};
    QList<ChartPoint> points;
    while (query.next()) {
        const QDateTime finished = utcFromText(query.value(0).toString());
        if (!finished.isValid())
            continue;
        const QVariant key = query.value(2);
        const QVariant name = query.value(3);
        points.append({finished, query.value(1).toDouble(),
                       PupilFilter::pupil(key.isNull() ? QString() : key.toString()),
                       name.isNull() ? QString() : name.toString().trimmed()});
    }
    std::reverse(points.begin(), points.end());
    return points;
}

QList<MissedProblem> missedProblems(QSqlDatabase& db, const PupilFilter& filter, int limit,
                                    QString& error) {
    // One pupil's cards are found from their sessions: SQLite keeps the order of a CROSS JOIN,
    // and would otherwise walk every card of the class by the problems' index and look up each
    // card's session. PostgreSQL plans a CROSS JOIN with its condition as any join.
    const QString from = filter.everyone
                             ? QStringLiteral(" FROM cards c")
                             : QStringLiteral(" FROM sessions s CROSS JOIN cards c") +
                                   whereFilter(filter) + QStringLiteral(" AND c.session_id = s.id");
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT c.problem, c.operation, c.left_operand, c.right_operand,"
                                 " COUNT(*) AS asked, SUM(1 - c.correct) AS missed") +
                  from +
                  QStringLiteral(" GROUP BY c.operation, c.left_operand, c.right_operand, c.problem"
                                 " HAVING SUM(1 - c.correct) > 0 AND c.operation IN (") +
                  operationCodeList() +
                  QStringLiteral(")"
                                 " ORDER BY missed DESC, asked ASC, c.problem ASC LIMIT ?"));
    bindFilter(query, filter);
    query.addBindValue(limit);
    if (!runProgressQuery(query, QStringLiteral("cannot read the missed problems"), error))
        return {};
    QList<MissedProblem> missed;
    while (query.next()) {
        MissedProblem problem;
        problem.problem = query.value(0).toString();
        problem.operation = static_cast<Operation>(query.value(1).toInt());
        problem.left = query.value(2).toDouble();
        problem.right = query.value(3).toDouble();
        problem.timesAsked = query.value(4).toInt();
        problem.timesMissed = query.value(5).toInt();
        missed.append(problem);
    }
    return missed;
}

QHash<QString, QList<ChartPoint>> chartPointsOfEach(QSqlDatabase& db, int limit, QString& error) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral(
        "SELECT pupil_key, finished_utc, percentage, pupil FROM (SELECT pupil_key, finished_utc,"
        " percentage, pupil, ROW_NUMBER() OVER (PARTITION BY pupil_key ORDER BY finished_utc"
        " DESC, id DESC) AS newest FROM sessions WHERE pupil_key IS NOT NULL) AS ranked"
        " WHERE newest <= ? ORDER BY pupil_key, newest DESC"));
    query.addBindValue(limit);
    if (!runProgressQuery(query, QStringLiteral("cannot read the percentages"), error))
        return {};
    QHash<QString, QList<ChartPoint>> charts;
    while (query.next()) {
        const QDateTime finished = utcFromText(query.value(1).toString());
        if (!finished.isValid())
            continue;
        const QString key = query.value(0).toString();
        charts[key].append({finished, query.value(2).toDouble(), PupilFilter::pupil(key),
                            query.value(3).toString().trimmed()});
    }
    return charts;
}

QHash<QString, QList<MissedProblem>> missedProblemsOfEach(QSqlDatabase& db, int limit,
                                                          QString& error) {
    // Each pupil's problems ranked as missedProblems orders them, by the database, so that the
    // order of the problems' texts is the same collation's.
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(
        QStringLiteral(
            "SELECT pupil_key, problem, operation, left_operand, right_operand, asked, missed"
            " FROM (SELECT s.pupil_key, c.problem, c.operation, c.left_operand,"
            " c.right_operand, COUNT(*) AS asked, SUM(1 - c.correct) AS missed, ROW_NUMBER()"
            " OVER (PARTITION BY s.pupil_key ORDER BY SUM(1 - c.correct) DESC, COUNT(*) ASC,"
            " c.problem ASC) AS place FROM sessions s CROSS JOIN cards c"
            " WHERE s.pupil_key IS NOT NULL AND c.session_id = s.id AND c.operation IN (") +
        operationCodeList() +
        QStringLiteral(") GROUP BY s.pupil_key, c.operation, c.left_operand, c.right_operand,"
                       " c.problem HAVING SUM(1 - c.correct) > 0) AS ranked WHERE place <= ?"
                       " ORDER BY pupil_key, place"));
    query.addBindValue(limit);
    if (!runProgressQuery(query, QStringLiteral("cannot read the missed problems"), error))
        return {};
    QHash<QString, QList<MissedProblem>> missed;
    while (query.next()) {
        MissedProblem problem;
        problem.problem = query.value(1).toString();
        problem.operation = static_cast<Operation>(query.value(2).toInt());
        problem.left = query.value(3).toDouble();
        problem.right = query.value(4).toDouble();
        problem.timesAsked = query.value(5).toInt();
        problem.timesMissed = query.value(6).toInt();
        missed[query.value(0).toString()].append(problem);
    }
    return missed;
}

QList<PupilBoxes> pupilBoxes(QSqlDatabase& db, const PupilFilter& filter, QString& error) {
    const QString where = whereFilter(filter);
    QSqlQuery query(db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT s.pupil_key, s.finished_utc, c.problem,"
                                 " c.operation, c.left_operand, c.right_operand, c.correct"
                                 " FROM sessions s JOIN cards c ON c.session_id = s.id") +
                  where + (where.isEmpty() ? QStringLiteral(" WHERE") : QStringLiteral(" AND")) +
                  QStringLiteral(" c.operation IN (") + operationCodeList() +
                  QStringLiteral(") ORDER BY s.pupil_key, s.finished_utc, s.id,"
                                 " c.number"));
    bindFilter(query, filter);
    if (!runProgressQuery(query, QStringLiteral("cannot read the first answers"), error))
        return {};
    QList<PupilBoxes> pupils;
    std::optional<PupilFilter> current;
    QList<ProblemBox> boxes;
    const auto close = [&] {
        if (current && !boxes.isEmpty())
            pupils.append({*current, boxes});
        boxes.clear();
    };
    while (query.next()) {
        const QVariant key = query.value(0);
        const PupilFilter pupil = PupilFilter::pupil(key.isNull() ? QString() : key.toString());
        if (!current || !current->sameAs(pupil)) {
            close();
            current = pupil;
        }
        FirstAnswer answer;
        answer.problem = query.value(2).toString();
        answer.operation = static_cast<Operation>(query.value(3).toInt());
        answer.left = query.value(4).toDouble();
        answer.right = query.value(5).toDouble();
        answer.correct = query.value(6).toInt() != 0;
        answer.when = utcFromText(query.value(1).toString());
        if (answer.when.isValid())
            takeFirstAnswer(boxes, answer);
    }
    close();
    return pupils;
}

QString nameSessions(QSqlDatabase& db, const QStringList& sessionIds, const QString& name,
                     const PupilFilter& from) {
    const QString typed = storedName(name);
    if (typed.isEmpty())
        return QCoreApplication::translate("numbrook::ProgressQueries", "Type a name first.");
    if (from.everyone)
        return QCoreApplication::translate("numbrook::ProgressQueries", "Choose a pupil first.");
    if (!db.transaction())
        return QCoreApplication::translate("numbrook::ProgressQueries",
                                           "The history cannot be changed: ") +
               db.lastError().text();
    QSqlQuery update(db);
    update.prepare(QStringLiteral("UPDATE sessions SET pupil = ?, pupil_key = ? WHERE id = ?") +
                   (from.key.isNull() ? QStringLiteral(" AND pupil_key IS NULL")
                                      : QStringLiteral(" AND pupil_key = ?")));
    for (const QString& id : sessionIds) {
        update.addBindValue(typed);
        update.addBindValue(pupilKey(typed));
        update.addBindValue(id);
        if (!from.key.isNull())
            update.addBindValue(from.key);
        if (!update.exec()) {
            const QString problem = QCoreApplication::translate("numbrook::ProgressQueries",
                                                                "The name could not be given: ") +
                                    update.lastError().text();
            db.rollback();
            return problem;
        }
    }
    if (!db.commit())
        return QCoreApplication::translate("numbrook::ProgressQueries",
                                           "The name could not be given: ") +
               db.lastError().text();
    return {};
}

SessionCursor::SessionCursor(const QSqlDatabase& db) : db_(db), query_(db) {
    query_.setForwardOnly(true);
}

SessionCursor::~SessionCursor() {
    query_.finish();
    if (inTransaction_)
        db_.commit();
}

QString SessionCursor::start(const PupilFilter& filter, int column, Qt::SortOrder order,
                             int firstRows) {
    filter_ = filter;
    column_ = column >= 0 && column < kColumnCount ? column : kFinished;
    order_ = order;
    firstRows_ = firstRows;
    atEnd_ = true;
    // Without a transaction each query reads on its own; the rows would still come, only a
    // session finished between the two might show twice or not at all.
    inTransaction_ = db_.transaction();
    if (!db_.isOpen())
        return QStringLiteral("cannot read the sessions: ") + db_.lastError().text();
    if (inTransaction_ && db_.driverName() == QLatin1String("QPSQL"))
        QSqlQuery(db_).exec(
            QStringLiteral("SET TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY"));
    const QString error = select(firstRows_, 0);
    atEnd_ = !error.isEmpty();
    return error;
}

QString SessionCursor::select(qint64 limit, qint64 offset) {
    const QString direction =
        order_ == Qt::AscendingOrder ? QStringLiteral(" ASC") : QStringLiteral(" DESC");
    QStringList columns;
    for (const char* name : kColumnNames)
        columns << QStringLiteral("s.") + QLatin1String(name);
    // After the table's columns: a card code of the session that names no operation.
    columns << QStringLiteral("(SELECT min(u.operation) FROM cards u WHERE u.session_id = s.id"
                              " AND u.operation NOT IN (") +
                   operationCodeList() + QStringLiteral("))");
    // Then the operations its cards asked, one bit each in the order of kAllOperations: a
    // practice deals problems of every kind and records none ticked. A sum of distinct bits is
    // their union in every dialect.
    QStringList bits;
    for (std::size_t i = 0; i < kOperationCount; ++i)
        bits << QStringLiteral(" WHEN %1 THEN %2").arg(kAllOperations[i].code()).arg(1 << i);
    columns << QStringLiteral("(SELECT SUM(DISTINCT CASE u.operation") + bits.join(QString()) +
                   QStringLiteral(" END) FROM cards u WHERE u.session_id = s.id)");
    query_.prepare(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                   QStringLiteral(" FROM sessions s") + whereFilter(filter_) +
                   QStringLiteral(" ORDER BY s.") +
                   QLatin1String(kColumnNames[static_cast<std::size_t>(column_)]) + direction +
                   QStringLiteral(", s.id") + direction + QStringLiteral(" LIMIT ? OFFSET ?"));
    bindFilter(query_, filter_);
    query_.addBindValue(limit);
    query_.addBindValue(offset);
    QString error;
    runProgressQuery(query_, QStringLiteral("cannot read the sessions"), error);
    return error;
}

QList<SessionRow> SessionCursor::next(int count, QString& error) {
    QList<SessionRow> rows;
    while (!atEnd_ && rows.size() < count) {
        if (!query_.next()) {
            if (query_.lastError().isValid()) {
                error = QStringLiteral("cannot read the sessions: ") + query_.lastError().text();
                atEnd_ = true;
            } else if (!restAsked_ && read_ == firstRows_) {
                // SQLite wants a LIMIT before an OFFSET, PostgreSQL no negative one: the rest
                // is "as many as there can be".
                restAsked_ = true;
                error = select(std::numeric_limits<qint64>::max(), firstRows_);
                atEnd_ = !error.isEmpty();
            } else {
                atEnd_ = true;
            }
            continue;
        }
        ++read_;
        SessionRow row;
        row.id = query_.value(kSessionId).toString();
        // Shown, such a session would tell of operations it did not have; it is left out, and
        // said so on the standard error.
        const QChar sign = unknownSign(query_.value(kOperations).toString());
        const QVariant card = query_.value(kColumnCount);
        if (!sign.isNull() || !card.isNull()) {
            qWarning().noquote() << unknownOperationLine(row.id, sign.isNull() ? card.toString()
                                                                               : QString(sign));
            continue;
        }
        row.finishedUtc = query_.value(kFinished).toString();
        const QVariant pupil = query_.value(kPupil);
        row.pupil = pupil.isNull() ? QString() : shared(pupil.toString());
        row.host = shared(query_.value(kComputer).toString());
        row.practice = query_.value(kPractice).toInt() != 0;
        row.operations = shared(row.practice ? askedSigns(query_.value(kColumnCount + 1).toInt())
                                             : query_.value(kOperations).toString());
        row.smallest = query_.value(kSmallest).toDouble();
        row.largest = query_.value(kLargest).toDouble();
        row.asked = query_.value(kAsked).toInt();
        row.right = query_.value(kRight).toInt();
        row.percentage = query_.value(kPercentage).toDouble();
        row.grade = shared(query_.value(kGrade).toString());
        row.elapsedSeconds = query_.value(kTime).toLongLong();
        row.finished = query_.value(kCompleted).toInt() != 0;
        rows.append(std::move(row));
    }
    return rows;
}

QString SessionCursor::shared(const QString& text) {
    const auto found = texts_.constFind(text);
    if (found != texts_.constEnd())
        return *found;
    texts_.insert(text, text);
    return text;
}

} // namespace numbrook
