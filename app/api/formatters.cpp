#include "api/formatters.h"

#include "api/json_readers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdlib>

namespace {

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString fmtDate(const std::optional<QDateTime>& instant) {
    if (!instant) {
        return {};
    }
    const QDate day = instant->toLocalTime().date();
    return twoDigits(day.day()) + u'.' + twoDigits(day.month()) + u'.' + QString::number(day.year());
}

QString fmtDateTime(const std::optional<QDateTime>& instant) {
    if (!instant) {
        return {};
    }
    const QTime time = instant->toLocalTime().time();
    return fmtDate(instant) + u' ' + twoDigits(time.hour()) + u':' + twoDigits(time.minute());
}

QString formaNr(const QJsonValue& value, const QString& singular, const QString& plural) {
    const int n = asInt(value);
    if (n == 1 || n == -1) {
        return singular;
    }
    // Romanian links numbers ending in 00 or 20-99 to their noun with "de": "26 de întrebări".
    const int lastTwo = std::abs(n) % 100;
    return n != 0 && (lastTwo == 0 || lastTwo >= 20) ? QStringLiteral("de ") + plural : plural;
}

QString nr(const QJsonValue& value, const QString& singular, const QString& plural) {
    return QString::number(asInt(value)) + u' ' + formaNr(value, singular, plural);
}

QString indentJson(const QJsonValue& value) {
    if (!value.isArray() && !value.isObject())
        return QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact))
            .mid(1)
            .chopped(1);
    const QJsonDocument document =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    QStringList lines =
        QString::fromUtf8(document.toJson(QJsonDocument::Indented)).trimmed().split(QLatin1Char('\n'));
    // QJsonDocument indents by four spaces. Strings never span lines, so only indentation leads one.
    for (QString& line : lines) {
        qsizetype spaces = 0;
        while (spaces < line.size() && line.at(spaces) == QLatin1Char(' '))
            ++spaces;
        line.remove(0, spaces / 2);
    }
    return lines.join(QLatin1Char('\n'));
}
