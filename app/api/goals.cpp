#include "api/goals.h"

#include "api/json_readers.h"

Goals::Goals(QJsonObject data)
    : data_(std::move(data)) {}

std::optional<QDate> Goals::examDate() const {
    const QJsonValue value = data_.value(QLatin1String("examDate"));
    // A bare calendar day names that day wherever the user is.
    const QDate day = QDate::fromString(value.toString(), Qt::ISODate);
    if (day.isValid())
        return day;
    if (const std::optional<QDateTime> instant = readInstant(value))
        return instant->toLocalTime().date();
    return std::nullopt;
}

bool Goals::dailyReminder() const {
    return readFlag(data_.value(QLatin1String("dailyReminder")));
}
