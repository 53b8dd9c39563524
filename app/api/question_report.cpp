#include "api/question_report.h"

#include "api/formatters.h"
#include "api/json_readers.h"

QuestionReport::QuestionReport(QJsonObject data)
    : data_(std::move(data)) {}

int QuestionReport::id() const {
    return readInt(data_.value(QLatin1String("id")));
}

QString QuestionReport::text() const {
    return data_.value(QLatin1String("text")).toString();
}

QString QuestionReport::subtitle() const {
    return readTextOrNone(data_.value(QLatin1String("userEmail"))).value_or(QStringLiteral("cont șters")) +
           QStringLiteral(" · ") + fmtDateTime(readInstant(data_.value(QLatin1String("createdAt"))));
}
