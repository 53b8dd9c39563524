#include "progress/daily_plan.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(DailyPlan, TargetSpreadsTwoAnswersPerUnlearnedQuestionOverTheDaysLeft) {
    struct Case {
        std::int64_t unlearned;
        std::optional<std::int64_t> daysLeft;
        std::int64_t target;
    };
    const Case table[] = {
        {50, std::nullopt, 20},
        {0, std::nullopt, 10},
        {0, 3, 10},
        {50, 10, 10},
        {51, 10, 11},
        {4, 1, 10},
        {30, 0, 60},
        {30, 1, 60},
    };
    for (const auto& c : table)
        EXPECT_EQ(DailyPlan::compute(c.unlearned, 0, c.daysLeft).target, c.target)
            << c.unlearned << " " << c.daysLeft.value_or(-1);
}

TEST(DailyPlan, SimulationFromSeventyReadinessOrInTheLastWeek) {
    struct Case {
        double readiness;
        std::optional<std::int64_t> daysLeft;
        bool simulation;
    };
    const Case table[] = {
        {69.9, std::nullopt, false}, {70, std::nullopt, true}, {0, 8, false}, {0, 7, true}, {0, 0, true},
    };
    for (const auto& c : table)
        EXPECT_EQ(DailyPlan::compute(100, c.readiness, c.daysLeft).simulationRequired, c.simulation)
            << c.readiness << " " << c.daysLeft.value_or(-1);
}

TEST(DailyPlan, DoneWithTheTargetAndTheSimulationItAsks) {
    EXPECT_FALSE(DailyPlan::done({20, false}, 19, 0));
    EXPECT_TRUE(DailyPlan::done({20, false}, 20, 0));
    EXPECT_FALSE(DailyPlan::done({20, true}, 25, 0));
    EXPECT_TRUE(DailyPlan::done({20, true}, 20, 1));
}

TEST(DailyPlan, DaysLeftUntilTheExamDateWhileItHasNotPassed) {
    const std::int64_t today = 20'255; // 2025-06-16
    EXPECT_EQ(DailyPlan::daysLeft("2025-06-19", today), 3);
    EXPECT_EQ(DailyPlan::daysLeft("2025-06-16", today), 0);
    EXPECT_EQ(DailyPlan::daysLeft("2025-06-15", today), std::nullopt);
    EXPECT_EQ(DailyPlan::daysLeft("2025-02-30", today), std::nullopt);
    EXPECT_EQ(DailyPlan::daysLeft(std::nullopt, today), std::nullopt);
}

TEST(DailyPlan, StreakCountsTheDaysDoneBeforeTodayUntilTheFirstMiss) {
    using Days = std::map<std::int64_t, std::int64_t>;
    const std::int64_t today = 1000;
    const std::map<std::int64_t, DailyPlan::Day> noPlans;
    EXPECT_EQ(DailyPlan::daysDoneBefore(today, noPlans, {}, {}), 0);
    // Without a stored plan a day is judged against the default one; today is not counted.
    EXPECT_EQ(
        DailyPlan::daysDoneBefore(today, noPlans, Days{{1000, 50}, {999, 20}, {998, 20}, {996, 20}}, {}), 2);
    EXPECT_EQ(DailyPlan::daysDoneBefore(today, noPlans, Days{{999, 19}}, {}), 0);
    const std::map<std::int64_t, DailyPlan::Day> plans = {{999, {10, false}}, {998, {10, true}}};
    EXPECT_EQ(DailyPlan::daysDoneBefore(today, plans, Days{{999, 10}, {998, 10}}, {}), 1);
    EXPECT_EQ(DailyPlan::daysDoneBefore(today, plans, Days{{999, 10}, {998, 10}}, Days{{998, 1}}), 2);
    Days everyDay;
    for (std::int64_t d = 0; d < today; ++d)
        everyDay[d] = 20;
    EXPECT_EQ(DailyPlan::daysDoneBefore(today, noPlans, everyDay, {}), DailyPlan::streakLookBack - 1);
}
