#include "api/legal_document.h"

#include "api/json_readers.h"

#include <QJsonValue>

namespace {
std::optional<QJsonObject> link(const QJsonValue& value) {
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}
} // namespace

LegalDocument::LegalDocument(QJsonObject data)
    : data_(std::move(data)) {}

QString LegalDocument::text(const QJsonObject& object, const QString& key) {
    return LegalBlock::shown(object.value(key)).value_or(QString());
}

QString LegalDocument::lawName() const {
    return text(data_, QStringLiteral("nume"));
}

QString LegalDocument::label() const {
    return text(data_, QStringLiteral("eticheta"));
}

QString LegalDocument::title() const {
    return text(data_, QStringLiteral("titlu"));
}

QString LegalDocument::articles() const {
    return text(data_, QStringLiteral("articole"));
}

QString LegalDocument::consolidated() const {
    return text(data_, QStringLiteral("consolidare"));
}

QString LegalDocument::intro() const {
    return text(data_, QStringLiteral("intro"));
}

QList<QJsonObject> LegalDocument::questionSets() const {
    return readList(data_.value(QLatin1String("examen")));
}

QList<LegalBlock> LegalDocument::blocks() const {
    QList<LegalBlock> blocks;
    for (const QJsonObject& block : readList(data_.value(QLatin1String("blocuri"))))
        blocks.append(LegalBlock(block));
    return blocks;
}

std::optional<QJsonObject> LegalDocument::previous() const {
    return link(data_.value(QLatin1String("anterior")));
}

std::optional<QJsonObject> LegalDocument::next() const {
    return link(data_.value(QLatin1String("urmator")));
}
