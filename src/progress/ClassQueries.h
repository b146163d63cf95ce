#pragma once

#include "progress/ProgressQueries.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace numbrook {

// How one pupil's sessions went, for the class view: a row of figures.
struct PupilSummary {
    PupilChoice pupil;
    int sessionsThisWeek = 0;
    int sessions = 0;
    QDateTime lastFinishedUtc;
    double latestPercentage = 0;
    double averagePercentage = 0; // every session weighs the same, however many cards it had
    // The percentages of the newest sessions (at most kTrendSessions), oldest first.
    QList<double> recentPercentages;
    bool lowLastSessions = false;      // each of the last kLowSessions under kLowPercentage
    bool problemMissedRunning = false; // a problem missed at its last kMissedRunning askings
    // Each problem the pupil ever missed, where it stands: what is learnt and due follows from
    // these and the time it is asked at.
    QList<ProblemBox> boxes;
    bool needsHelp() const { return lowLastSessions || problemMissedRunning; }
};

// The right first answers of one pupil in one family of problems.
struct FamilyCell {
    int asked = 0;
    int right = 0;
};

struct ClassFigures {
    QList<PupilSummary> pupils; // in the chooser's order
    // Whether the cards have been read: until then the rows hold only what the sessions tell
    // (no boxes, no problem missed running) and there are no cells.
    bool problemsCounted = false;
    // cells[p][f]: pupil p (as in `pupils`) in problemFamilies()[f], over the recent days.
    QList<QList<FamilyCell>> cells;
};

inline constexpr int kTrendSessions = 5;
inline constexpr int kLowSessions = 3;
inline constexpr double kLowPercentage = 60;
inline constexpr int kMissedRunning = 3;

// The figures of every named pupil: sessions finished from `weekStartUtc` on count as this
// week's, cards of sessions finished from `cellsFromUtc` on fill the grid.
ClassFigures classFigures(QSqlDatabase& db, const QDateTime& weekStartUtc,
                          const QDateTime& cellsFromUtc, QString& error);

// The same in two steps, so that the rows can be shown before the cards are read: first what
// the sessions alone tell, a few rows a pupil however long the history; then, added to those
// figures, what takes every card.
ClassFigures classRows(QSqlDatabase& db, const QDateTime& weekStartUtc, QString& error);
bool countClassProblems(QSqlDatabase& db, const QDateTime& cellsFromUtc, ClassFigures& figures,
                        QString& error);

} // namespace numbrook
