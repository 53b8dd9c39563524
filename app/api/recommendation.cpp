#include "api/recommendation.h"

#include "api/json_readers.h"

Recommendation::Recommendation(QJsonObject data)
    : data_(std::move(data)) {}

QString Recommendation::mode() const {
    return requireText(data_, QStringLiteral("mode"));
}

QString Recommendation::message() const {
    return requireText(data_, QStringLiteral("message"));
}
