#pragma once

#include "engine/ProblemBoxes.h"

#include <QDateTime>
#include <QList>

namespace numbrook::testing {

// When the problems handed to a practice were missed: a day before the harness's clock
// (FakeClock), so that they are due at once.
inline const QDateTime kMissedAt(QDate(2026, 12, 21), QTime(9, 0));

// The problems as the progress window hands them over after one miss each: all in the first
// box, due at once, the first of the list the longest overdue, so a practice keeps their order.
inline QList<ProblemBox> missedOnce(const QList<MissedProblem>& problems,
                                    const QDateTime& first = kMissedAt) {
    QList<FirstAnswer> answers;
    for (qsizetype i = 0; i < problems.size(); ++i) {
        const MissedProblem& p = problems.at(i);
        answers.append({p.problem, p.operation, p.left, p.right, false, first.addSecs(i)});
    }
    return deriveBoxes(answers);
}

} // namespace numbrook::testing
