#pragma once

#include "engine/Operations.h"
#include "engine/SessionRecord.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace numbrook {

// A problem climbs a box with each day it is answered right at the first answer and falls back
// to the first with a wrong one; the higher its box, the longer before it is asked again.
inline constexpr int kFirstBox = 1;
inline constexpr int kLearntBox = 5;

// One first answer as the history keeps it, with the time of its session.
struct FirstAnswer {
    QString problem; // as the card showed it
    Operation operation = Operation::Addition;
    double left = 0;
    double right = 0;
    bool correct = false;
    QDateTime when;
};

// Where one problem stands for one pupil. Only a problem missed at least once has a box.
struct ProblemBox {
    QString problem;
    Operation operation = Operation::Addition;
    double left = 0;
    double right = 0;
    int box = kFirstBox;
    QDateTime lastAsked;
    // The local day of its last step up; null since its last miss.
    QDate lastStep;
};

// Moves the answer's problem along: a miss gives it a box (the first) or puts it back there; a
// right answer moves a boxed problem up one box, at most once a local calendar day and never
// past kLearntBox. A right answer to a problem never missed gives it no box.
void takeFirstAnswer(QList<ProblemBox>& boxes, const FirstAnswer& answer);

// The boxes of every problem, from the first answers in the order they were given.
QList<ProblemBox> deriveBoxes(const QList<FirstAnswer>& answers);

// When the problem is next to be asked: at once (its last asking) in the first box, else at the
// start of the local day 1, 3, 7 or 14 days after the day it was last asked.
QDateTime dueAt(const ProblemBox& box);

// The problems due at `now`: the lowest box first, then the longest overdue, then by text.
QList<ProblemBox> dueProblems(const QList<ProblemBox>& boxes, const QDateTime& now);

// The earliest time any of the problems falls due; none without a box.
std::optional<QDateTime> nextDue(const QList<ProblemBox>& boxes);

struct BoxCounts {
    int learnt = 0;   // in the last box
    int learning = 0; // in any other
    int due = 0;      // due at `now`, and so all that local day
    friend bool operator==(const BoxCounts&, const BoxCounts&) = default;
};
BoxCounts countBoxes(const QList<ProblemBox>& boxes, const QDateTime& now);

// The problems as a practice asks them, in the order given.
QList<MissedProblem> practiceProblems(const QList<ProblemBox>& boxes);

} // namespace numbrook
