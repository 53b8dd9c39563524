#pragma once

#include <QJsonValue>
#include <QString>

// A member the service sends for display, written as it came: a text as it is, a number in its
// shortest form (3, 22.5), anything else as its JSON text; "" when absent.
QString shownValue(const QJsonValue& value);
