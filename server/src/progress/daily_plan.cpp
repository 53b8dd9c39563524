#include "progress/daily_plan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace velmora {

DailyPlan::Day DailyPlan::compute(std::int64_t unlearned, double readinessPct,
                                  std::optional<std::int64_t> daysLeft) {
    Day plan;
    if (unlearned == 0)
        plan.target = minimumTarget;
    else if (daysLeft) {
        const auto days = std::max<std::int64_t>(*daysLeft, 1);
        plan.target = std::max(minimumTarget, (2 * unlearned + days - 1) / days);
    }
    plan.simulationRequired =
        readinessPct >= simulationReadiness || (daysLeft && *daysLeft <= simulationDays);
    return plan;
}

std::optional<std::int64_t> DailyPlan::daysLeft(const std::optional<std::string>& examDate,
                                                std::int64_t today) {
    if (!examDate)
        return std::nullopt;
    int y = 0;
    unsigned m = 0, d = 0;
    if (std::sscanf(examDate->c_str(), "%4d-%2u-%2u", &y, &m, &d) != 3)
        return std::nullopt;
    const std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
    if (!date.ok())
        return std::nullopt;
    const auto left = std::chrono::sys_days{date}.time_since_epoch().count() - today;
    return left >= 0 ? std::optional<std::int64_t>(left) : std::nullopt;
}

bool DailyPlan::done(const Day& plan, std::int64_t answered, std::int64_t simulations) {
    return answered >= plan.target && (!plan.simulationRequired || simulations > 0);
}

std::int64_t DailyPlan::daysDoneBefore(std::int64_t today, const std::map<std::int64_t, Day>& plans,
                                       const std::map<std::int64_t, std::int64_t>& answered,
                                       const std::map<std::int64_t, std::int64_t>& simulations) {
    const auto on = [](const auto& perDay, std::int64_t d) {
        const auto it = perDay.find(d);
        return it != perDay.end() ? it->second : std::int64_t(0);
    };
    const auto doneOn = [&](std::int64_t d) {
        const auto plan = plans.find(d);
        return done(plan != plans.end() ? plan->second : Day{}, on(answered, d), on(simulations, d));
    };
    std::int64_t days = 0;
    for (auto d = today - 1; d > today - streakLookBack && doneOn(d); --d)
        ++days;
    return days;
}

} // namespace velmora
