#pragma once

#include <QDate>
#include <QTime>

namespace numbrook {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QTime timeOfDay() const = 0;
    virtual QDate today() const = 0;
};

class SystemClock final : public Clock {
public:
    QTime timeOfDay() const override { return QTime::currentTime(); }
    QDate today() const override { return QDate::currentDate(); }
};

} // namespace numbrook
