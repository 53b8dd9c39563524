#pragma once

#include "api/exam_question.h"
#include "api/recommendation.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <chrono>
#include <optional>

// One exam as the service returns it; its three lists are made once, at construction.
class ExamView {
public:
    explicit ExamView(QJsonObject data);

    const QJsonObject& data() const { return data_; }
    const QList<ExamQuestion>& questions() const { return questions_; }
    const QList<Recommendation>& recommendations() const { return recommendations_; }
    const QList<QJsonObject>& mistakesByChapter() const { return mistakesByChapter_; }

    int id() const;
    // Both required: throw MalformedAnswer when missing.
    QString category() const;
    QString mode() const;
    int questionCount() const;
    std::optional<int> maxWrong() const;
    int correctCount() const;
    int wrongCount() const;
    int answeredCount() const;
    // None while the exam is running.
    std::optional<bool> passed() const;
    bool revealsAnswers() const;
    std::optional<QDateTime> startedAt() const;
    std::optional<QDateTime> deadlineAt() const;
    // deadlineAt - startedAt, when both are known.
    std::optional<std::chrono::milliseconds> duration() const;

private:
    QJsonObject data_;
    QList<ExamQuestion> questions_;
    QList<Recommendation> recommendations_;
    QList<QJsonObject> mistakesByChapter_;
};
