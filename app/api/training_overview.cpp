#include "api/training_overview.h"

#include "api/json_readers.h"

TrainingOverview::TrainingOverview(QJsonObject data)
    : data_(std::move(data)) {}

int TrainingOverview::minAnswers() const {
    return readInt(data_.value(QLatin1String("minAnswers")), 10);
}

int TrainingOverview::window() const {
    return readInt(data_.value(QLatin1String("window")), 26);
}

int TrainingOverview::minSimulations() const {
    return readInt(data_.value(QLatin1String("minSimulations")), 3);
}

DomainsSummary TrainingOverview::domainsSummary() const {
    return DomainsSummary(data_.value(QLatin1String("domainsSummary")).toObject());
}

TrainStat TrainingOverview::allDomains() const {
    return TrainStat(data_.value(QLatin1String("allDomains")).toObject());
}

SimulationScore TrainingOverview::simulations() const {
    return SimulationScore(data_.value(QLatin1String("simulations")).toObject());
}

QList<TrainingDomain> TrainingOverview::domains() const {
    QList<TrainingDomain> list;
    for (const QJsonObject& entry : readList(data_.value(QLatin1String("domains"))))
        list << TrainingDomain(entry);
    return list;
}
