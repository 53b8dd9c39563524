#include "api/legal_block.h"

#include "api/json_readers.h"

#include <QJsonValue>

LegalBlock::LegalBlock(QJsonObject data)
    : data_(std::move(data)) {}

std::optional<QString> LegalBlock::shown(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return value.isString() ? value.toString() : value.toVariant().toString();
}

QString LegalBlock::type() const {
    const QJsonValue t = data_.value(QLatin1String("t"));
    return t.isString() ? t.toString() : QStringLiteral("p");
}

QString LegalBlock::text() const {
    return shown(data_.value(QLatin1String("x"))).value_or(QString());
}

std::optional<QString> LegalBlock::number() const {
    return shown(data_.value(QLatin1String("nr")));
}

int LegalBlock::level() const {
    const QJsonValue level = data_.value(QLatin1String("nivel"));
    return level.isDouble() ? qMax(0, level.toInt()) : 0;
}

QList<QJsonObject> LegalBlock::rows() const {
    return readList(data_.value(QLatin1String("randuri")));
}

QList<QJsonObject> LegalBlock::signs() const {
    return readList(data_.value(QLatin1String("semne")));
}
