#include "progress/daily_plan.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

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

std::optional<DailyPlan::Day> DailyPlan::stored(Connection& c, std::int64_t userId,
                                                const std::string& category, std::int64_t dayNumber) {
    auto& s = c.prepare("SELECT target, simulation_required FROM daily_plans "
                        "WHERE user_id = ? AND category_code = ? AND day = ?");
    s.with(userId, category, dayNumber);
    std::optional<Day> plan;
    if (s.step())
        plan = Day{s.integer(0), s.integer(1) != 0};
    s.reset();
    return plan;
}

DailyPlan::Day DailyPlan::fix(Database& db, std::int64_t userId, const std::string& category,
                              std::int64_t dayNumber, const Day& computed) {
    return db.write([&](Connection& c) {
        c.prepare(
             "INSERT OR IGNORE INTO daily_plans (user_id, category_code, day, target, simulation_required) "
             "VALUES (?, ?, ?, ?, ?)")
            .with(userId, category, dayNumber, computed.target, computed.simulationRequired)
            .run();
        return *stored(c, userId, category, dayNumber);
    });
}

void DailyPlan::clear(Connection& c, std::int64_t userId, const std::string& category,
                      std::int64_t dayNumber) {
    c.prepare("DELETE FROM daily_plans WHERE user_id = ? AND category_code = ? AND day = ?")
        .with(userId, category, dayNumber)
        .run();
}

bool DailyPlan::done(const Day& plan, std::int64_t answered, std::int64_t simulations) {
    return answered >= plan.target && (!plan.simulationRequired || simulations > 0);
}

std::int64_t DailyPlan::daysDoneBefore(Connection& c, std::int64_t userId, const std::string& category,
                                       std::int64_t today) {
    const auto from = (today - streakLookBack) * day;
    std::map<std::int64_t, std::int64_t> answered, simulations;
    std::map<std::int64_t, Day> plans;
    auto& a = c.prepare("SELECT answered_at / 86400, COUNT(*) FROM ("
                        " SELECT answered_at FROM answers WHERE user_id = ?1 AND category_code = ?2 "
                        "  AND answered_at >= ?3"
                        " UNION ALL SELECT answered_at FROM training_answers WHERE user_id = ?1 "
                        "  AND category_code = ?2 AND answered_at >= ?3) GROUP BY 1");
    a.with(userId, category, from);
    while (a.step())
        answered[a.integer(0)] = a.integer(1);
    auto& s =
        c.prepare("SELECT finished_at / 86400, COUNT(*) FROM exams WHERE user_id = ? AND category_code = ? "
                  "AND mode = 'simulare' AND finished_at >= ? GROUP BY 1");
    s.with(userId, category, from);
    while (s.step())
        simulations[s.integer(0)] = s.integer(1);
    auto& p = c.prepare("SELECT day, target, simulation_required FROM daily_plans "
                        "WHERE user_id = ? AND category_code = ? AND day >= ?");
    p.with(userId, category, today - streakLookBack);
    while (p.step())
        plans[p.integer(0)] = Day{p.integer(1), p.integer(2) != 0};

    const auto doneOn = [&](std::int64_t d) {
        const auto plan = plans.find(d);
        return done(plan != plans.end() ? plan->second : Day{}, answered[d], simulations[d]);
    };
    std::int64_t days = 0;
    for (auto d = today - 1; d > today - streakLookBack && doneOn(d); --d)
        ++days;
    return days;
}

} // namespace velmora
