#pragma once

#include "engine/SessionRecord.h"
#include "history/HistoryRecords.h"
#include "history/LocalHistory.h"

#include <QFile>
#include <QMap>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace numbrook::testing {

inline SessionRecord sampleSession(const QString& id) {
    SessionRecord s;
    s.id = id;
    s.host = QStringLiteral("classroom-3");
    s.startedUtc = QDateTime(QDate(2026, 12, 22), QTime(9, 0, 0), Qt::UTC);
    s.finishedUtc = QDateTime(QDate(2026, 12, 22), QTime(9, 4, 30), Qt::UTC);
    s.operations = OperationSet{Operation::Addition, Operation::Division};
    s.smallest = -5;
    s.largest = 12;
    s.problemsAsked = 4;
    s.rightFirst = 3;
    s.percentage = 75;
    s.grade = QStringLiteral("C");
    s.elapsedSeconds = 270;
    s.finished = true;
    return s;
}

inline CardRecord sampleCard(int number, const QString& problem, double rightAnswer,
                             std::optional<double> first) {
    CardRecord c;
    c.number = number;
    c.problem = problem;
    c.operation = Operation::Subtraction;
    c.left = 3;
    c.right = 15;
    c.rightAnswer = rightAnswer;
    c.firstAnswer = first;
    c.correct = first && *first == rightAnswer;
    return c;
}

// A connection of the test's own to a history file, apart from the one under test.
class TestConnection {
public:
    TestConnection(const QString& name, const QString& path) : name_(name) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        db.open();
    }
    ~TestConnection() {
        { QSqlDatabase::database(name_, false).close(); }
        QSqlDatabase::removeDatabase(name_);
    }
    QSqlDatabase db() const { return QSqlDatabase::database(name_, false); }
    QVariant value(const QString& sql) const {
        QSqlQuery q(db());
        if (!q.exec(sql) || !q.next())
            return {};
        return q.value(0);
    }
    bool exec(const QString& sql) const { return QSqlQuery(db()).exec(sql); }

private:
    QString name_;
};

// Every row of a table of the history at path, by its key columns joined with "|", each row as
// its columns in the schema's order.
inline QMap<QString, QVariantList> rowsOf(const QString& path, const QString& table,
                                          const QString& key) {
    QMap<QString, QVariantList> rows;
    TestConnection check(QStringLiteral("rows-of"), path);
    QSqlQuery query(check.db());
    if (!query.exec(QStringLiteral("SELECT %1 AS row_key, * FROM %2").arg(key, table)))
        return rows;
    while (query.next()) {
        QVariantList row;
        for (int i = 1; i < query.record().count(); ++i)
            row.append(query.value(i));
        rows.insert(query.value(0).toString(), row);
    }
    return rows;
}

// The history opened and closed again at once, under a connection of the test's own.
inline OpenOutcome openAndClose(const QString& path) {
    const OpenOutcome outcome = openLocalHistory(QStringLiteral("store"), path);
    QSqlDatabase::database(QStringLiteral("store"), false).close();
    QSqlDatabase::removeDatabase(QStringLiteral("store"));
    return outcome;
}

// A history file as a class uses it: `count` sessions with three cards each, all waiting for
// the class server, written in one transaction; the second session's row is longer than a page.
// False when it could not be made.
inline bool fillHistory(const QString& path, int count) {
    const QString name = QStringLiteral("fill");
    bool filled = openLocalHistory(name, path).open;
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        filled = filled && db.transaction();
        for (int i = 1; filled && i <= count; ++i) {
            SessionRecord s = sampleSession(QStringLiteral("s-%1").arg(i, 3, 10, QLatin1Char('0')));
            s.pupil = QStringLiteral("Pupil %1").arg(i);
            s.rightFirst = i % 5;
            // One row longer than a page, which SQLite keeps on a chain of overflow pages.
            if (i == 2)
                s.grade = QString(10000, QLatin1Char('g'));
            filled = !writeSession(db, s).isValid() && !markForServer(db, s.id).isValid();
            for (int n = 1; filled && n <= 3; ++n)
                filled = !writeCard(db, s.id,
                                    sampleCard(n, QStringLiteral("%1 + %2").arg(i).arg(n), i + n,
                                               double(i + n - (n == 2))))
                              .isValid();
        }
        filled = filled && db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return filled;
}

// The first column of what `sql` reads, sorted; one line saying why when it cannot be read.
inline QStringList column(QSqlDatabase db, const QString& sql) {
    QStringList values;
    QSqlQuery query(db);
    if (!query.exec(sql))
        return {QStringLiteral("cannot query: ") + query.lastError().text()};
    while (query.next())
        values << query.value(0).toString();
    values.sort();
    return values;
}

} // namespace numbrook::testing
