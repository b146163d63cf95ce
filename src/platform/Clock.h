#pragma once

#include <QDate>
#include <QTime>
#include <chrono>

namespace numbrook {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QTime timeOfDay() const = 0;
    virtual QDate today() const = 0;
    // Milliseconds on a clock that never goes back, for telling how far apart two events are.
    virtual qint64 steadyMilliseconds() const = 0;
};

class SystemClock final : public Clock {
public:
    QTime timeOfDay() const override { return QTime::currentTime(); }
    QDate today() const override { return QDate::currentDate(); }
    qint64 steadyMilliseconds() const override {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

} // namespace numbrook
