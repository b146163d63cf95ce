#include "app/PracticeRound.h"

#include "engine/PracticePool.h"
#include "engine/SessionSettingsStore.h"
#include "platform/SettingsFile.h"

#include <utility>

namespace numbrook {

std::optional<DrillSession> PracticeRound::begin(QList<MissedProblem> missed, const QString& pupil,
                                                 const QString& programDirectory) {
    std::optional<DrillSession> session = deal(missed, programDirectory);
    if (!session)
        return std::nullopt;
    problems_ = std::move(missed);
    pupil_ = storedName(pupil);
    practising_ = true;
    return session;
}

std::optional<DrillSession> PracticeRound::again(const QString& programDirectory) {
    std::optional<DrillSession> session;
    if (practising_)
        session = deal(problems_, programDirectory);
    if (!session)
        practising_ = false;
    return session;
}

std::optional<DrillSession> PracticeRound::deal(const QList<MissedProblem>& missed,
                                                const QString& programDirectory) {
    SettingsFile file(programDirectory);
    const SessionSettings settings = LoadSessionSettings(file);
    PracticePool practice = buildPracticePool(missed, settings.count, random_);
    if (practice.rows == 0)
        return std::nullopt;
    // A practice asks each of its problems once.
    return DrillSession(std::move(practice.pool), practice.rows, practice.rows);
}

} // namespace numbrook
