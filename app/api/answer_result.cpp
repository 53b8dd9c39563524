#include "api/answer_result.h"

#include "api/json_readers.h"

AnswerResult::AnswerResult(QJsonObject data)
    : data_(std::move(data)) {}

bool AnswerResult::correct() const {
    return readFlag(data_.value(QLatin1String("correct")));
}

std::optional<QString> AnswerResult::correctAnswers() const {
    return readTextOrNone(data_.value(QLatin1String("correctAnswers")));
}

std::optional<QString> AnswerResult::explanation() const {
    return readTextOrNone(data_.value(QLatin1String("explanation")));
}

std::optional<QString> AnswerResult::legalReference() const {
    return readTextOrNone(data_.value(QLatin1String("legalReference")));
}

std::optional<QStringList> AnswerResult::video() const {
    return readTextsOrNone(data_.value(QLatin1String("video")));
}

bool AnswerResult::finished() const {
    return readFlag(data_.value(QLatin1String("finished")));
}

bool AnswerResult::learned() const {
    return readFlag(data_.value(QLatin1String("learned")));
}
