#pragma once

#include "platform/Clock.h"

namespace numbrook::testing {

class FakeClock final : public Clock {
public:
    QTime timeOfDay() const override { return time_; }
    QDate today() const override { return date_; }

    void setTime(QTime t) { time_ = t; }
    void setDate(QDate d) { date_ = d; }
    void advance(int seconds) { time_ = time_.addSecs(seconds); }

private:
    QTime time_{9, 0, 0};
    QDate date_{2026, 12, 22};
};

} // namespace numbrook::testing
