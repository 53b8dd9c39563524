#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The service requests of chapter learning, domain training and the video question sets.
namespace LearningRequests {

inline QString learningNext(const QString& category) {
    return QStringLiteral("/api/learning/") + category + QStringLiteral("/next");
}

inline QString learningAnswers(const QString& category) {
    return QStringLiteral("/api/learning/") + category + QStringLiteral("/answers");
}

inline QString trainingNext(const QString& category) {
    return QStringLiteral("/api/training/") + category + QStringLiteral("/next");
}

inline QString trainingAnswers(const QString& category) {
    return QStringLiteral("/api/training/") + category + QStringLiteral("/answers");
}

inline QString videoChapters(const QString& category) {
    return QStringLiteral("/api/video/") + category + QStringLiteral("/chapters");
}

inline QString videoLearn(const QString& category) {
    return QStringLiteral("/api/video/") + category + QStringLiteral("/learn");
}

inline QString videoQuestions(const QString& category) {
    return QStringLiteral("/api/video/") + category + QStringLiteral("/questions");
}

inline QString videoAnswers(const QString& category) {
    return QStringLiteral("/api/video/") + category + QStringLiteral("/answers");
}

// letters: sorted and joined, as the service takes them ("AC"); domainId only for a domain's training.
inline QJsonObject answerBody(int questionId, const QString& letters,
                              std::optional<int> domainId = std::nullopt) {
    QJsonObject body{{QStringLiteral("questionId"), questionId}, {QStringLiteral("selected"), letters}};
    if (domainId)
        body.insert(QStringLiteral("domainId"), *domainId);
    return body;
}

} // namespace LearningRequests
