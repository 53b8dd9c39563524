#include "api/domains_summary.h"

#include "api/json_readers.h"

DomainsSummary::DomainsSummary(QJsonObject data)
    : data_(std::move(data)) {}

int DomainsSummary::domains() const {
    return readInt(data_.value(QLatin1String("domains")));
}

int DomainsSummary::green() const {
    return readInt(data_.value(QLatin1String("green")));
}

int DomainsSummary::answered() const {
    return readInt(data_.value(QLatin1String("answered")));
}

int DomainsSummary::correct() const {
    return readInt(data_.value(QLatin1String("correct")));
}

std::optional<int> DomainsSummary::pct() const {
    return readIntOrNone(data_.value(QLatin1String("pct")));
}

std::optional<QString> DomainsSummary::color() const {
    return readTextOrNone(data_.value(QLatin1String("color")));
}
