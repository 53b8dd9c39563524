#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <optional>

// DD.MM.YYYY in local time; "" for none.
QString fmtDate(const std::optional<QDateTime>& instant);
// DD.MM.YYYY HH:MM in local time, 24-hour clock; "" for none.
QString fmtDateTime(const std::optional<QDateTime>& instant);
// The words that agree with the number: the singular for 1 and -1, the plural otherwise, preceded
// by "de" when the number is not 0 and ends in 00 or 20-99 ("de întrebări" for 26, 100 and 120).
QString formaNr(const QJsonValue& value, const QString& singular, const QString& plural);
// The number and the word that agrees with it, e.g. "3 întrebări", "26 de întrebări".
QString nr(const QJsonValue& value, const QString& singular, const QString& plural);
// The value as JSON text, two spaces per level; a value that is neither an object nor an array
// as its bare JSON form ("text", 3, null).
QString indentJson(const QJsonValue& value);
