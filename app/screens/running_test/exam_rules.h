#pragma once

#include <QDateTime>
#include <QRgb>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

// Decisions of the question pages that do not need a widget.

// Time left when a countdown starts at `now` for an exam that began at `startedAt`: the duration
// less the time already spent, the whole duration when that time is negative (a clock behind the
// service's), none when the whole duration has been spent.
std::optional<std::chrono::milliseconds>
timeLeftAtStart(const QDateTime& startedAt, std::chrono::milliseconds duration, const QDateTime& now);

// "MM:SS": the whole minutes left, not wrapped at the hour, and the seconds, both zero-padded.
QString fmt(std::chrono::milliseconds remaining);

// Amber while more than two whole minutes are left, red after that.
QRgb timeColour(std::chrono::milliseconds remaining);

// The first question after `index`, wrapping around, that `closed` does not hold for; the current
// question is never the answer. -1 when every other question is closed.
int nextOpen(int count, int index, const std::function<bool(int)>& closed);
