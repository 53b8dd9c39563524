#pragma once

#include "api/question_view.h"

#include <QJsonObject>
#include <QStringList>
#include <optional>

// One question of an exam with the user's answer; selected, correct, correctAnswers, explanation
// and legalReference are read from data() directly.
class ExamQuestion {
public:
    explicit ExamQuestion(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    // Required: throws MalformedAnswer when missing.
    QuestionView question() const;
    std::optional<QStringList> video() const;

private:
    QJsonObject data_;
};
