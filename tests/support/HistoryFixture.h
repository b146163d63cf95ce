#pragma once

#include "engine/QuestionPool.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace numbrook::testing {

struct FixtureCard {
    QString problem;
    Operation operation = Operation::Addition;
    double left = 0;
    double right = 0;
    double answer = 0;
    bool correct = true;
};

struct FixtureSession {
    QString id;
    QString host;
    QString pupil; // null: no name
    QDateTime finishedUtc;
    int right = 0;
    QString grade;
    qint64 elapsedSeconds = 0;
    bool finished = true;
    bool practice = false;
    QList<FixtureCard> cards;
};

// A real SQLite history file under `connection`, with the history's tables. Fails the process
// when the file cannot be made: every test that uses it needs it.
QSqlDatabase openHistoryFile(const QString& path, const QString& connection);

// Inserts the sessions and their cards, every value bound.
void insertSessions(QSqlDatabase& db, const QList<FixtureSession>& sessions);

// A class of 30 sessions on two computers, 2026-11-01 to 2026-11-30 at 09:00 UTC, one a day,
// three cards each ("3 + 4", "7 X 8", "56 ÷ 7"):
//   0–11  "Anna" on PC-1 (0 and 1 typed "anna "): 7 X 8 missed in 0–5, 56 ÷ 7 in 0–1
//  12–16  "Ben" on PC-1: 7 X 8 missed in all, 3 + 4 in 12
//  17–21  "Ben" on PC-2: nothing missed; 20 left early, 21 a practice
//  22–29  no name, on PC-1: 56 ÷ 7 missed in all
// Elapsed seconds: (i × 37) mod 100 + 30.
QList<FixtureSession> classOfThirty();

// `sessions` sessions of `cardsPerSession` cards for `pupils` pupils, for timing a big history.
void insertGeneratedHistory(QSqlDatabase& db, int sessions, int cardsPerSession, int pupils,
                            const QDateTime& first = QDateTime(QDate(2020, 1, 1), QTime(8, 0),
                                                               Qt::UTC));
// How far apart the generated sessions finish.
inline constexpr qint64 kGeneratedSessionsApartSecs = 5 * 3600;

} // namespace numbrook::testing
