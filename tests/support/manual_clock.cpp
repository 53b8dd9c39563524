#include "manual_clock.h"

QDateTime ManualClock::now() const {
    return now_;
}

void ManualClock::set(const QDateTime& now) {
    now_ = now;
}

void ManualClock::advance(std::chrono::milliseconds by) {
    now_ = now_.addMSecs(by.count());
}
