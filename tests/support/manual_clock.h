#pragma once

#include "state/clock.h"

#include <QDateTime>
#include <chrono>

// A clock the test sets and moves by hand; it starts at the computer's time.
class ManualClock : public Clock {
public:
    QDateTime now() const override;

    void set(const QDateTime& now);
    void advance(std::chrono::milliseconds by);

private:
    QDateTime now_ = QDateTime::currentDateTimeUtc();
};
