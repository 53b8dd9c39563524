#include "api/history_day.h"

#include "api/json_readers.h"

HistoryDay::HistoryDay(QJsonObject data)
    : data_(std::move(data)) {}

QString HistoryDay::date() const {
    return readTextOrNone(data_.value(QLatin1String("date"))).value_or(QString());
}

int HistoryDay::answered() const {
    return readInt(data_.value(QLatin1String("answered")));
}

int HistoryDay::correct() const {
    return readInt(data_.value(QLatin1String("correct")));
}
