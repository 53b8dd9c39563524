#include "api/shown_value.h"

#include "api/formatters.h"

QString shownValue(const QJsonValue& value) {
    if (value.isUndefined())
        return {};
    if (value.isString())
        return value.toString();
    if (value.isDouble())
        return QString::number(value.toDouble(), 'g', 15);
    return indentJson(value);
}
