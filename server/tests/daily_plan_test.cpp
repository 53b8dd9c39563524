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
