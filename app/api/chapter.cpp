#include "api/chapter.h"

#include "api/json_readers.h"

Chapter::Chapter(QJsonObject data)
    : data_(std::move(data)) {}

int Chapter::id() const {
    return readInt(data_.value(QLatin1String("id")));
}

QString Chapter::name() const {
    return requireText(data_, QStringLiteral("name"));
}

int Chapter::count() const {
    return readInt(data_.value(QLatin1String("questionCount")));
}
