#include "api/train_stat.h"

#include "api/json_readers.h"

TrainStat::TrainStat(QJsonObject data)
    : data_(std::move(data)) {}

std::optional<int> TrainStat::pct() const {
    return readIntOrNone(data_.value(QLatin1String("pct")));
}

int TrainStat::windowAnswered() const {
    return readInt(data_.value(QLatin1String("windowAnswered")));
}

int TrainStat::windowCorrect() const {
    return readInt(data_.value(QLatin1String("windowCorrect")));
}

int TrainStat::answeredTotal() const {
    return readInt(data_.value(QLatin1String("answeredTotal")));
}

std::optional<QString> TrainStat::color() const {
    return readTextOrNone(data_.value(QLatin1String("color")));
}
