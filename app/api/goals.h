#pragma once

#include <QDate>
#include <QJsonObject>
#include <optional>

// The user's exam date and reminder choice in one category, GET /api/me/goals/{category}.
class Goals {
public:
    explicit Goals(QJsonObject data = {});

    const QJsonObject& data() const { return data_; }

    // The day of the exam, in local time when the service sends a date-time; none when absent or
    // unreadable.
    std::optional<QDate> examDate() const;
    bool dailyReminder() const;

private:
    QJsonObject data_;
};
