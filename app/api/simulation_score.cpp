#include "api/simulation_score.h"

#include "api/json_readers.h"

SimulationScore::SimulationScore(QJsonObject data)
    : data_(std::move(data)) {}

int SimulationScore::done() const {
    return readInt(data_.value(QLatin1String("done")));
}

int SimulationScore::passed() const {
    return readInt(data_.value(QLatin1String("passed")));
}

std::optional<int> SimulationScore::pct() const {
    return readIntOrNone(data_.value(QLatin1String("pct")));
}

std::optional<QString> SimulationScore::color() const {
    return readTextOrNone(data_.value(QLatin1String("color")));
}
