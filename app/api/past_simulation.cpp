#include "api/past_simulation.h"

#include "api/json_readers.h"

PastSimulation::PastSimulation(QJsonObject data)
    : data_(std::move(data)) {}

int PastSimulation::id() const {
    return readInt(data_.value(QLatin1String("id")));
}

bool PastSimulation::passed() const {
    return readFlag(data_.value(QLatin1String("passed")));
}

int PastSimulation::correct() const {
    return readInt(data_.value(QLatin1String("correct")));
}

int PastSimulation::questionCount() const {
    return readInt(data_.value(QLatin1String("questionCount")));
}

std::optional<QDateTime> PastSimulation::finishedAt() const {
    return readInstant(data_.value(QLatin1String("finishedAt")));
}

std::optional<int> PastSimulation::secondsUsed() const {
    return readIntOrNone(data_.value(QLatin1String("secondsUsed")));
}
