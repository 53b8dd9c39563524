/*
 * Pure calculations on time and question positions, holding no state between calls.
 */
#include "screens/running_test/exam_rules.h"

#include <algorithm>

using namespace std::chrono;

std::optional<milliseconds> timeLeftAtStart(const QDateTime& startedAt, milliseconds duration,
                                            const QDateTime& now) {
    const auto elapsed = std::max(milliseconds(startedAt.msecsTo(now)), 0ms);
    if (elapsed >= duration)
        return std::nullopt;
    return duration - elapsed;
}

QString fmt(milliseconds remaining) {
    // The cast drops the fraction: 59,999 ms shows 00:59, and 3,725 s shows 62:05.
    const auto secs = duration_cast<seconds>(remaining).count();
    return QStringLiteral("%1:%2")
        .arg(secs / 60, 2, 10, QLatin1Char('0'))
        .arg(secs % 60, 2, 10, QLatin1Char('0'));
}

QRgb timeColour(milliseconds remaining) {
    // Whole minutes are compared, so 3:00 is still amber and 2:59 is already red.
    return duration_cast<minutes>(remaining).count() > 2 ? 0xFFF7B500 : 0xFFFF8A80;
}

int nextOpen(int count, int index, const std::function<bool(int)>& closed) {
    // With count 5 and index 3 this tries 4, 0, 1, 2.
    for (int step = 1; step < count; ++step) {
        const int k = (index + step) % count;
        if (!closed(k))
            return k;
    }
    return -1;
}
