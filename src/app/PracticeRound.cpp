/*
 * Deals drill sessions from one pupil's problem boxes and moves those boxes on as answers come in.
 * begin() takes the boxes over, firstAnswer() updates them and again() deals from the updated set,
 * so a chained session reflects the answers given before it. Both begin() and again() go through
 * deal(), which reads the settings file afresh each time.
 */
#include "app/PracticeRound.h"

#include "engine/PracticePool.h"
#include "engine/SessionSettingsStore.h"
#include "platform/SettingsFile.h"

#include <utility>

namespace numbrook {

std::optional<DrillSession> PracticeRound::begin(QList<ProblemBox> boxes, const QString& pupil,
                                                 const QString& programDirectory,
                                                 const QDateTime& now) {
    // Dealt from the argument, not from boxes_, so that a failed start returns before any member
    // has changed.
    std::optional<DrillSession> session = deal(boxes, programDirectory, now);
    if (!session)
        return std::nullopt;
    boxes_ = std::move(boxes);
    pupil_ = storedName(pupil);
    practising_ = true;
    return session;
}

void PracticeRound::firstAnswer(const PoolRow& row, bool correct, const QDateTime& now) {
    if (!practising_)
        return;
    takeFirstAnswer(boxes_,
                    FirstAnswer{row.question, row.operation, row.left, row.right, correct, now});
}

bool PracticeRound::hasDue(const QDateTime& now) const {
    return !dueProblems(boxes_, now).isEmpty();
}

std::optional<DrillSession> PracticeRound::again(const QString& programDirectory,
                                                 const QDateTime& now) {
    std::optional<DrillSession> session;
    if (practising_)
        session = deal(boxes_, programDirectory, now);
    // Reached both when the round was already stopped and when the deal came back empty; from here
    // firstAnswer() ignores answers until begin() succeeds again.
    if (!session)
        practising_ = false;
    return session;
}

std::optional<DrillSession> PracticeRound::deal(const QList<ProblemBox>& boxes,
                                                const QString& programDirectory,
                                                const QDateTime& now) {
    SettingsFile file(programDirectory);
    const SessionSettings settings = LoadSessionSettings(file);
    PracticePool practice =
        buildPracticePool(practiceProblems(dueProblems(boxes, now)), settings.count, random_);
    if (practice.rows == 0)
        return std::nullopt;
    // A practice asks each of its problems once, and again at the end those missed.
    DrillSession session(std::move(practice.pool), practice.rows, practice.rows);
    session.repeatMissedCards();
    return session;
}

} // namespace numbrook
