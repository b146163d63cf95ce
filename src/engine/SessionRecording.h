#pragma once

#include "engine/DrillSession.h"
#include "engine/SessionRecord.h"

#include <QDateTime>
#include <QTime>

namespace numbrook {

// The card on screen as the history keeps it, once `position` (1..4) was its first answer.
CardRecord recordOfCard(const DrillSession& session, int position, bool right);

// Seconds from start to now on the clock's face; a session that passes midnight counts on.
qint64 elapsedSeconds(QTime start, QTime now);

// Completes a session's record when it ends. A finished session counts the cards moved past and
// keeps the grade or encouragement set on the record. One left part way counts the cards moved
// past too (a card passed with NEXT QUESTION unanswered as asked and not right), and the card on
// screen only once it was answered; it has no grade. The percentage is the whole one the results
// screen shows, of the cards counted.
void closeRecord(SessionRecord& record, const DrillSession& session, bool finished, QTime start,
                 QTime now, const QDateTime& nowUtc);

} // namespace numbrook
