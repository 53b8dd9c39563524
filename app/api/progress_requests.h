#pragma once

#include <QDate>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <optional>

// The service requests of the home, chapter and progress pages: their paths and the goals body.
namespace ProgressRequests {

inline QString progress(const QString& category) {
    return QStringLiteral("/api/me/progress/") + category;
}

inline QString history(const QString& category) {
    return progress(category) + QStringLiteral("/history");
}

// The query of the history: the last 30 days.
inline QMap<QString, QString> historyQuery() {
    return {{QStringLiteral("days"), QStringLiteral("30")}};
}

inline QString goals(const QString& category) {
    return QStringLiteral("/api/me/goals/") + category;
}

inline QString trainingOverview(const QString& category) {
    return QStringLiteral("/api/me/training/") + category;
}

inline QString chapters(const QString& category) {
    return QStringLiteral("/api/categories/") + category + QStringLiteral("/chapters");
}

// examDate as year-month-day, or null to clear it.
inline QJsonObject goalsBody(const std::optional<QDate>& examDate, bool dailyReminder) {
    return {{QStringLiteral("examDate"),
             examDate ? QJsonValue(examDate->toString(QStringLiteral("yyyy-MM-dd"))) : QJsonValue()},
            {QStringLiteral("dailyReminder"), dailyReminder}};
}

} // namespace ProgressRequests
