#pragma once

#include "platform/Clock.h"

namespace numbrook::testing {

class FakeClock final : public Clock {
public:
    QTime timeOfDay() const override { return time_; }
    QDate today() const override { return date_; }
    // Unless a test holds it, the steady clock jumps a minute at every reading, so that no two
    // presses of a test ever look like the two halves of a double click.
    qint64 steadyMilliseconds() const override {
        if (!steadyHeld_)
            steady_ += kSteadyStep;
        return steady_;
    }

    void setTime(QTime t) { time_ = t; }
    void setDate(QDate d) { date_ = d; }
    void advance(int seconds) { time_ = time_.addSecs(seconds); }

    // From now on the steady clock reads milliseconds until moved by advanceSteady.
    void holdSteadyAt(qint64 milliseconds) {
        steadyHeld_ = true;
        steady_ = milliseconds;
    }
    void advanceSteady(qint64 milliseconds) { steady_ += milliseconds; }

private:
    static constexpr qint64 kSteadyStep = 60000;

    QTime time_{9, 0, 0};
    QDate date_{2026, 12, 22};
    mutable qint64 steady_ = 0;
    bool steadyHeld_ = false;
};

} // namespace numbrook::testing
