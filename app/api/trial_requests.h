#pragma once

#include <QJsonObject>
#include <QString>

// The service requests of the daily guest test: their paths, and the bodies sent more than once.
namespace TrialRequests {

inline const QString kExams = QStringLiteral("/api/trial/exams");
inline const QString kAnswers = QStringLiteral("/api/trial/answers");
inline const QString kReveal = QStringLiteral("/api/trial/reveal");
inline const QString kFinish = QStringLiteral("/api/trial/finish");

// A request about one question of the guest test the token names.
inline QJsonObject questionBody(const QString& token, int questionId) {
    return {{QStringLiteral("trialToken"), token}, {QStringLiteral("questionId"), questionId}};
}

inline QJsonObject answerBody(const QString& token, int questionId, const QString& letters) {
    QJsonObject body = questionBody(token, questionId);
    body.insert(QStringLiteral("selected"), letters);
    return body;
}

} // namespace TrialRequests
