#include "api/exam_question.h"

#include "api/json_readers.h"

ExamQuestion::ExamQuestion(QJsonObject data)
    : data_(std::move(data)) {}

QuestionView ExamQuestion::question() const {
    return QuestionView(requireObject(data_, QStringLiteral("question")));
}

std::optional<QStringList> ExamQuestion::video() const {
    return readTextsOrNone(data_.value(QLatin1String("video")));
}
