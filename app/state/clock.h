#pragma once

#include <QDateTime>
#include <memory>

// The time source of the countdowns; tests put a clock of their own in its place.
class Clock {
public:
    virtual ~Clock() = default;

    // The current instant, in UTC.
    virtual QDateTime now() const;

    // The computer's own clock.
    static std::shared_ptr<const Clock> system();
};
