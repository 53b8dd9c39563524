#include "learning/training_score.h"

#include <gtest/gtest.h>
#include <string>

using namespace velmora;

TEST(TrainingScore, ColourIsGreenFromNinetyYellowFromFiftyRedBelow) {
    struct Case {
        std::int64_t pct;
        std::string color;
    };
    const Case table[] = {{0, "rosu"},    {49, "rosu"},  {50, "galben"},
                          {89, "galben"}, {90, "verde"}, {100, "verde"}};
    for (const auto& c : table)
        EXPECT_EQ(TrainingScore::color(c.pct), c.color) << c.pct;
}

TEST(TrainingScore, PercentIsRoundedDown) {
    EXPECT_EQ(TrainingScore::pct(23, 26), 88); // 88.5
    EXPECT_EQ(TrainingScore::pct(2, 3), 66);
    EXPECT_EQ(TrainingScore::pct(26, 26), 100);
}
