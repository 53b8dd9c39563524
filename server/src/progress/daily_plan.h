#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace velmora {

// The day's plan of one user in one category: how many answers to give and whether a simulation
// belongs to it. A day's plan is fixed the first time it is computed, so answering during the day
// does not move the target; a new exam date clears it.
class DailyPlan {
public:
    static constexpr std::int64_t day = 24 * 3600;
    // Without an exam date, and the floor with one.
    static constexpr std::int64_t defaultTarget = 20;
    static constexpr std::int64_t minimumTarget = 10;
    // A simulation a day once the candidate is close, or in the last week before the exam.
    static constexpr double simulationReadiness = 70;
    static constexpr std::int64_t simulationDays = 7;
    static constexpr std::int64_t streakLookBack = 366;

    struct Day {
        std::int64_t target = defaultTarget;
        bool simulationRequired = false;
    };

    // Each unlearned question needs two correct answers; spread them over the days left.
    static Day compute(std::int64_t unlearned, double readinessPct, std::optional<std::int64_t> daysLeft);
    // Days from today to the exam; none without a date or once the date has passed.
    static std::optional<std::int64_t> daysLeft(const std::optional<std::string>& examDate,
                                                std::int64_t today);
    static bool done(const Day& plan, std::int64_t answered, std::int64_t simulations);
    // Consecutive days with the plan done that end yesterday (today is the caller's to add), looking back
    // at most streakLookBack days. Days without a stored plan are judged against the default plan.
    static std::int64_t daysDoneBefore(std::int64_t today, const std::map<std::int64_t, Day>& plans,
                                       const std::map<std::int64_t, std::int64_t>& answered,
                                       const std::map<std::int64_t, std::int64_t>& simulations);
};

} // namespace velmora
