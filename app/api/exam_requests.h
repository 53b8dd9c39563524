#pragma once

#include <QJsonObject>
#include <QString>

// The service requests of exams: their paths, and the bodies sent from more than one screen.
namespace ExamRequests {

inline const QString kExams = QStringLiteral("/api/exams");

inline QString exam(int id) {
    return kExams + u'/' + QString::number(id);
}

inline QString answers(int id) {
    return exam(id) + QStringLiteral("/answers");
}

inline QString finish(int id) {
    return exam(id) + QStringLiteral("/finish");
}

// A question left unanswered, answered or solved on the review after the end.
inline QString answersAfter(int id) {
    return exam(id) + QStringLiteral("/after/answers");
}

inline QString solutionAfter(int id) {
    return exam(id) + QStringLiteral("/after/solution");
}

inline QJsonObject questionBody(int questionId) {
    return {{QStringLiteral("questionId"), questionId}};
}

// letters: sorted and joined, as the service takes them ("AC").
inline QJsonObject answerBody(int questionId, const QString& letters) {
    QJsonObject body = questionBody(questionId);
    body.insert(QStringLiteral("selected"), letters);
    return body;
}

} // namespace ExamRequests
