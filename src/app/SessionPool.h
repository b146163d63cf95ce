#pragma once

#include "engine/SessionRecord.h"

#include <QList>

namespace numbrook {

class ScreenFlow;

// Builds the session's question pool. A build that fails stops the program in an orderly way:
// the reason in a message box, then End. Returns whether the session can go on.
bool buildPoolOrEnd(ScreenFlow& flow);

} // namespace numbrook

namespace numbrook {

// Builds a practice pool of the missed problems, the settings' count at most, and starts its
// session. Returns false, changing nothing, when none of them can be asked.
bool startPracticeSession(ScreenFlow& flow, const QList<MissedProblem>& missed);

} // namespace numbrook
