#pragma once

#include "engine/DrillSession.h"
#include "engine/ProblemBoxes.h"
#include "engine/SessionRecord.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace numbrook {

class RandomSource;

// A practice of the problems due for one pupil, and the sessions chained to it. It keeps the
// pupil's boxes as the progress window read them and moves them along with each first answer
// of the practice, so that a session chained to it asks what is due by then without reading the
// history again. A card missed at its first answer comes back once at the end of its session.
class PracticeRound {
public:
    explicit PracticeRound(RandomSource& random) : random_(random) {}

    // The practice's first session: the problems due at `now`, the lowest box and the longest
    // overdue first, the settings' count (read in programDirectory) at most. None, and nothing
    // changed (a practice under way goes on), when none is due or none can be asked.
    std::optional<DrillSession> begin(QList<ProblemBox> boxes, const QString& pupil,
                                      const QString& programDirectory, const QDateTime& now);
    // A first answer given during the practice, for the boxes.
    void firstAnswer(const PoolRow& row, bool correct, const QDateTime& now);
    // Whether a problem is due at `now`, so that a session chained to the practice has
    // something to ask.
    bool hasDue(const QDateTime& now) const;
    // A session chained to the one just finished: what is due by now. None when not practising
    // or when nothing due can be asked; the practice is over then.
    std::optional<DrillSession> again(const QString& programDirectory, const QDateTime& now);
    // A session from the operation-choice screen practises nothing.
    void stop() { practising_ = false; }

    // Whether the session being drilled is a practice.
    bool practising() const { return practising_; }
    // The pupil the problems were chosen for, as the history keeps the name; "" for none.
    const QString& pupil() const { return pupil_; }
    const QList<ProblemBox>& boxes() const { return boxes_; }

private:
    std::optional<DrillSession> deal(const QList<ProblemBox>& boxes,
                                     const QString& programDirectory, const QDateTime& now);

    RandomSource& random_;
    bool practising_ = false;
    QList<ProblemBox> boxes_;
    QString pupil_;
};

} // namespace numbrook
