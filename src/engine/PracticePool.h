#pragma once

#include "engine/QuestionPool.h"
#include "engine/SessionRecord.h"

#include <QList>

namespace numbrook {

// A pool of problems the pupil missed, to be asked again. Rows 0 .. rows − 1 are built, the
// rest empty; the drill deals only from the built ones.
struct PracticePool {
    QuestionPool pool;
    int rows = 0; // 0 when nothing in the list could be asked
};

// Reseeds, then makes one row for each distinct problem of `missed` (same operation and
// operands), most-missed first as the list comes, up to the session's problem count as the
// settings give it (served as a normal session would serve it: 1 to 50). Each row's wrong
// answers are drawn as for any card. A problem no card could ask (a division by zero, a
// number that is not finite) is passed over.
PracticePool buildPracticePool(const QList<MissedProblem>& missed, double problemCount,
                               RandomSource& random);

} // namespace numbrook
