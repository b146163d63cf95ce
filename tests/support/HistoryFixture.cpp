#include "HistoryFixture.h"

#include "engine/SessionRecord.h"
#include "history/HistorySchema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace numbrook::testing {

namespace {

void mustRun(QSqlQuery& query) {
    if (!query.exec())
        qFatal("fixture SQL failed: %s", qPrintable(query.lastError().text()));
}

QString utcText(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODate);
}

} // namespace

QSqlDatabase openHistoryFile(const QString& path, const QString& connection) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
    db.setDatabaseName(path);
    if (!db.open())
        qFatal("cannot open the fixture history: %s", qPrintable(db.lastError().text()));
    const QString problem = prepareHistorySchema(db);
    if (!problem.isEmpty())
        qFatal("cannot prepare the fixture history: %s", qPrintable(problem));
    return db;
}

void insertSessions(QSqlDatabase& db, const QList<FixtureSession>& sessions) {
    if (!db.transaction())
        qFatal("cannot start the fixture transaction");
    QSqlQuery session(db);
    session.prepare(QStringLiteral(
        "INSERT INTO sessions (id, host, pupil, pupil_key, started_utc, finished_utc,"
        " operations, smallest, largest, problems_asked, right_first, percentage, grade,"
        " elapsed_seconds, finished, practice) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
        " ?, ?)"));
    QSqlQuery card(db);
    card.prepare(QStringLiteral(
        "INSERT INTO cards (session_id, number, problem, operation, left_operand, right_operand,"
        " right_answer, first_answer, correct) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const FixtureSession& s : sessions) {
        const int asked = static_cast<int>(s.cards.size());
        session.addBindValue(s.id);
        session.addBindValue(s.host);
        session.addBindValue(s.pupil.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                              : QVariant(s.pupil));
        session.addBindValue(s.pupil.isNull() ? QVariant(QMetaType(QMetaType::QString))
                                              : QVariant(pupilKey(s.pupil)));
        session.addBindValue(utcText(s.finishedUtc.addSecs(-s.elapsedSeconds)));
        session.addBindValue(utcText(s.finishedUtc));
        session.addBindValue(QStringLiteral("+x/"));
        session.addBindValue(1.0);
        session.addBindValue(9.0);
        session.addBindValue(asked);
        session.addBindValue(s.right);
        session.addBindValue(asked > 0 ? 100.0 * s.right / asked : 0.0);
        session.addBindValue(s.grade);
        session.addBindValue(s.elapsedSeconds);
        session.addBindValue(s.finished ? 1 : 0);
        session.addBindValue(s.practice ? 1 : 0);
        mustRun(session);
        int number = 0;
        for (const FixtureCard& c : s.cards) {
            card.addBindValue(s.id);
            card.addBindValue(++number);
            card.addBindValue(c.problem);
            card.addBindValue(static_cast<int>(c.operation));
            card.addBindValue(c.left);
            card.addBindValue(c.right);
            card.addBindValue(c.answer);
            card.addBindValue(c.correct ? c.answer : c.answer + 1);
            card.addBindValue(c.correct ? 1 : 0);
            mustRun(card);
        }
    }
    if (!db.commit())
        qFatal("cannot commit the fixture");
}

QList<FixtureSession> classOfThirty() {
    const QString sentenceLow =
        QStringLiteral("GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.");
    const QString sentenceMid =
        QStringLiteral("VERY GOOD TRY, YOU WILL DO BETTER NEXT TIME. LET TRY ONE MORE SESSION.");
    const QDateTime first(QDate(2026, 11, 1), QTime(9, 0), Qt::UTC);
    QList<FixtureSession> sessions;
    for (int i = 0; i < 30; ++i) {
        FixtureSession s;
        s.id = QStringLiteral("session-%1").arg(i, 2, 10, QLatin1Char('0'));
        s.finishedUtc = first.addDays(i);
        s.elapsedSeconds = (i * 37) % 100 + 30;
        bool addMissed = false;
        bool mulMissed = false;
        bool divMissed = false;
        if (i < 12) {
            s.host = QStringLiteral("PC-1");
            s.pupil = i < 2 ? QStringLiteral("anna ") : QStringLiteral("Anna");
            mulMissed = i <= 5;
            divMissed = i <= 1;
        } else if (i < 17) {
            s.host = QStringLiteral("PC-1");
            s.pupil = QStringLiteral("Ben");
            mulMissed = true;
            addMissed = i == 12;
        } else if (i < 22) {
            s.host = QStringLiteral("PC-2");
            s.pupil = QStringLiteral("Ben");
            s.finished = i != 20;
            s.practice = i == 21;
        } else {
            s.host = QStringLiteral("PC-1");
            divMissed = true;
        }
        s.cards = {{QStringLiteral("3 + 4"), Operation::Addition, 3, 4, 7, !addMissed},
                   {QStringLiteral("7 X 8"), Operation::Multiplication, 7, 8, 56, !mulMissed},
                   {QStringLiteral("56 \u00F7 7"), Operation::Division, 56, 7, 8, !divMissed}};
        s.right = 3 - addMissed - mulMissed - divMissed;
        s.grade = s.right == 3 ? QStringLiteral("A") : s.right == 2 ? sentenceMid : sentenceLow;
        sessions.append(s);
    }
    return sessions;
}

void insertGeneratedHistory(QSqlDatabase& db, int sessions, int cardsPerSession, int pupils,
                            const QDateTime& first) {
    QList<FixtureSession> batch;
    for (int i = 0; i < sessions; ++i) {
        FixtureSession s;
        s.id = QStringLiteral("generated-%1").arg(i, 6, 10, QLatin1Char('0'));
        s.host = QStringLiteral("PC-%1").arg(i % 3);
        s.pupil = QStringLiteral("Pupil %1").arg(i % pupils);
        s.finishedUtc = first.addSecs(i * kGeneratedSessionsApartSecs);
        s.elapsedSeconds = 60 + i % 600;
        for (int c = 0; c < cardsPerSession; ++c) {
            const int a = (i + c) % 9 + 1;
            const int b = (i * 7 + c * 3) % 9 + 1;
            const bool correct = (i + c * 5) % 7 != 0;
            s.cards.append({QStringLiteral("%1 X %2").arg(a).arg(b), Operation::Multiplication,
                            double(a), double(b), double(a * b), correct});
            s.right += correct;
        }
        s.grade = QStringLiteral("B");
        batch.append(s);
        if (batch.size() == 500) {
            insertSessions(db, batch);
            batch.clear();
        }
    }
    insertSessions(db, batch);
}

} // namespace numbrook::testing
