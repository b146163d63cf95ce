#include "app/SessionHistory.h"

#include "engine/DrillSession.h"
#include "engine/SessionRecording.h"
#include "platform/Clock.h"
#include "platform/HistoryRecorder.h"

#include <QDateTime>
#include <QSysInfo>
#include <QUuid>
#include <utility>

namespace numbrook {

SessionHistory::SessionHistory(HistoryRecorder& recorder, const Clock& clock)
    : recorder_(recorder), clock_(clock) {}

void SessionHistory::begin(const SessionOpening& opening, const DrillSession& session) {
    if (record_)
        end(session, false);
    recordStart_ = opening.chained ? clock_.timeOfDay() : opening.chainStart;
    SessionRecord record;
    record.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    record.host = QSysInfo::machineHostName();
    record.startedUtc = QDateTime(clock_.today(), recordStart_).toUTC();
    record.finishedUtc = record.startedUtc;
    record.operations = opening.operations;
    record.smallest = opening.smallest;
    record.largest = opening.largest;
    record.practice = opening.practice;
    // The pupil it was chosen for, so that the practice counts among their missed problems.
    if (opening.practice)
        record.pupil = opening.pupil;
    resultsSessionId_.clear();
    record_ = record;
    recorder_.sessionStarted(record);
}

void SessionHistory::cardAnswered(const DrillSession& session, int position,
                                  const AnswerOutcome& outcome) {
    if (record_ && outcome.counted)
        recorder_.cardAnswered(record_->id, recordOfCard(session, position, outcome.right));
}

void SessionHistory::finish(const DrillSession& session, const QString& grade) {
    if (!record_)
        return;
    record_->grade = grade;
    resultsSessionId_ = record_->id;
    end(session, true);
}

void SessionHistory::leave(const DrillSession& session) {
    if (record_)
        end(session, false);
}

void SessionHistory::nameForCertificate(const QString& typed) {
    const QString stored = storedName(typed);
    if (!pupilKey(stored).isEmpty() && !resultsSessionId_.isEmpty())
        recorder_.pupilNamed(resultsSessionId_, stored);
}

void SessionHistory::end(const DrillSession& session, bool finished) {
    SessionRecord record = *std::exchange(record_, std::nullopt);
    const QTime now = clock_.timeOfDay();
    closeRecord(record, session, finished, recordStart_, now,
                QDateTime(clock_.today(), now).toUTC());
    recorder_.sessionEnded(record);
}

} // namespace numbrook
