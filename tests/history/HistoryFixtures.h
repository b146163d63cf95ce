#pragma once

#include "engine/SessionRecord.h"
#include "history/HistoryRecords.h"
#include "history/LocalHistory.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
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

} // namespace numbrook::testing
