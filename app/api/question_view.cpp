#include "api/question_view.h"

#include "api/json_readers.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Whatever the service sent, as text.
QString asText(const QJsonValue& value) {
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        return QStringLiteral("null");
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Bool:
    case QJsonValue::Double:
        return value.toVariant().toString();
    }
    return {};
}

} // namespace

QuestionView::QuestionView(QJsonObject data)
    : data_(std::move(data)) {}

int QuestionView::id() const {
    return readInt(data_.value(QLatin1String("id")));
}

QString QuestionView::text() const {
    return requireText(data_, QStringLiteral("text"));
}

std::optional<QString> QuestionView::imageUrl() const {
    return readTextOrNone(data_.value(QLatin1String("imageUrl")));
}

QMap<QString, QString> QuestionView::options() const {
    QMap<QString, QString> options;
    const QJsonObject source = data_.value(QLatin1String("options")).toObject();
    for (auto it = source.begin(); it != source.end(); ++it) {
        options.insert(it.key(), asText(it.value()));
    }
    return options;
}
