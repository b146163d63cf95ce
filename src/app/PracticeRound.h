#pragma once

#include "engine/DrillSession.h"
#include "engine/SessionRecord.h"

#include <QList>
#include <QString>
#include <optional>

namespace numbrook {

class RandomSource;

// A practice of the missed problems the progress window hands over, and the sessions chained
// to it: each asks those problems again, once each and the settings' count at most, with wrong
// answers drawn afresh, and is recorded for the pupil they were chosen for.
class PracticeRound {
public:
    explicit PracticeRound(RandomSource& random) : random_(random) {}

    // The practice's first session, its count read from the settings in programDirectory. None,
    // and nothing changed (a practice under way goes on), when none of the problems can be
    // asked.
    std::optional<DrillSession> begin(QList<MissedProblem> missed, const QString& pupil,
                                      const QString& programDirectory);
    // A session chained to the one just finished: the same problems again while practising.
    // None when not practising or when they can no longer be asked; the practice is over then.
    std::optional<DrillSession> again(const QString& programDirectory);
    // A session from the operation-choice screen practises nothing.
    void stop() { practising_ = false; }

    // Whether the session being drilled practises missed problems.
    bool practising() const { return practising_; }
    // The pupil the problems were chosen for, as the history keeps the name; "" for none.
    const QString& pupil() const { return pupil_; }

private:
    std::optional<DrillSession> deal(const QList<MissedProblem>& missed,
                                     const QString& programDirectory);

    RandomSource& random_;
    bool practising_ = false;
    QList<MissedProblem> problems_;
    QString pupil_;
};

} // namespace numbrook
