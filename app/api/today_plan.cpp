#include "api/today_plan.h"

#include "api/json_readers.h"
#include "api/shown_value.h"

TodayPlan::TodayPlan(QJsonObject data)
    : data_(std::move(data)) {}

int TodayPlan::planTarget() const {
    return readInt(data_.value(QLatin1String("planTarget")));
}

int TodayPlan::answered() const {
    return readInt(data_.value(QLatin1String("answered")));
}

bool TodayPlan::simulationRequired() const {
    return readFlag(data_.value(QLatin1String("simulationRequired")));
}

bool TodayPlan::planDone() const {
    return readFlag(data_.value(QLatin1String("planDone")));
}

QString TodayPlan::simulations() const {
    return shownValue(data_.value(QLatin1String("simulations")));
}
