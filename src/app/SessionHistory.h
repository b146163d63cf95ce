#pragma once

#include "engine/SessionRecord.h"

#include <QString>
#include <QTime>
#include <optional>

namespace numbrook {

class Clock;
class DrillSession;
class HistoryRecorder;
struct AnswerOutcome;

// What a session's record starts from, as the flow holds it when the first card is dealt.
struct SessionOpening {
    QTime chainStart;     // when the pupil started the chain of sessions this one belongs to
    bool chained = false; // another session after a results screen, in the same chain
    OperationSet operations;
    double smallest = 0;
    double largest = 0;
    bool practice = false;
    QString pupil; // for a practice, the pupil its problems were chosen for ("" for none)
};

// The history's side of the drill: one session's record, from its first card until the results
// screen or until it is left, handed to the recorder at each step. The recorder returns at
// once, so none of this ever waits for the history.
class SessionHistory {
public:
    SessionHistory(HistoryRecorder& recorder, const Clock& clock);

    // The session's first card was dealt. A record still open is ended, unfinished, first.
    void begin(const SessionOpening& opening, const DrillSession& session);
    // A card's answer; only a card's first answer is kept.
    void cardAnswered(const DrillSession& session, int position, const AnswerOutcome& outcome);
    // The results screen shows the session: its record is complete and is handed over now,
    // before the pupil can type a name or print; a name typed then is given to this session.
    void finish(const DrillSession& session, const QString& grade);
    // The session is left part way (Exit, a closed window, a failing step): kept up to its last
    // answer.
    void leave(const DrillSession& session);
    // A name typed for the certificate of the session on the results screen, kept cleaned;
    // a blank name, or none on the results screen, gives no name.
    void nameForCertificate(const QString& typed);

    bool recording() const { return record_.has_value(); }

private:
    void end(const DrillSession& session, bool finished);

    HistoryRecorder& recorder_;
    const Clock& clock_;
    // The session being recorded, from its first card until it ends.
    std::optional<SessionRecord> record_;
    // When that session began, for its own elapsed time: a chained session's record counts
    // from its own first card, though its certificate counts from the chain's start.
    QTime recordStart_;
    // The session the results screen shows, for the name typed on its certificate.
    QString resultsSessionId_;
};

} // namespace numbrook
