#include "engine/SessionRecording.h"

#include "engine/Score.h"

namespace numbrook {

CardRecord recordOfCard(const DrillSession& session, int position, bool right) {
    const Card& card = session.card();
    const PoolRow& row = session.pool().at(static_cast<std::size_t>(card.row));
    CardRecord record;
    record.number = session.questionNumber();
    record.problem = card.question;
    record.operation = row.operation;
    record.left = row.left;
    record.right = row.right;
    record.rightAnswer = row.correctAnswer();
    record.firstAnswer = card.answers.at(static_cast<std::size_t>(position - 1));
    record.correct = right;
    return record;
}

qint64 elapsedSeconds(QTime start, QTime now) {
    qint64 seconds = start.secsTo(now);
    if (seconds < 0)
        seconds += 24 * 60 * 60;
    return seconds;
}

void closeRecord(SessionRecord& record, const DrillSession& session, bool finished, QTime start,
                 QTime now, const QDateTime& nowUtc) {
    // The card on screen of a session left part way was not asked yet unless it was answered:
    // counted unanswered it would be a miss the cards kept do not show.
    const bool onScreenAnswered = !finished && session.card().answered;
    const int asked = session.questionsAsked() + (onScreenAnswered ? 1 : 0);
    record.problemsAsked = asked;
    record.rightFirst = session.rightAnswers();
    record.percentage = 0;
    if (asked > 0)
        record.percentage = wholePercent(double(record.rightFirst) / asked);
    record.elapsedSeconds = elapsedSeconds(start, now);
    record.finishedUtc = nowUtc;
    record.finished = finished;
    if (!finished)
        record.grade.clear();
}

} // namespace numbrook
