/*
 * Checks the exam readiness rules by calling Readiness directly, with no server or stored data.
 * One function turns the readiness percentage and three further conditions into a label and a list
 * of what is missing; the others judge a simulation, weigh the chapters and count the weak ones.
 * Romanian messages are compared whole, so a change of wording must be made here too.
 */
#include "progress/readiness.h"

#include <gtest/gtest.h>

using namespace velmora;
using nlohmann::json;

// The other three arguments already meet their conditions, so only the percentage decides. Each
// limit belongs to the higher stage: 69.9 is still "În lucru", 70 is "Aproape gata". The message
// uses a decimal comma and drops a zero decimal, so 30 reads 30%.
TEST(Readiness, StageChangesAtThirtySeventyAndNinety) {
    struct Case {
        double readiness;
        const char* label;
        std::vector<std::string> missing;
    };
    const Case table[] = {
        {29.9, "Început", {"Nivelul de pregătire trebuie să ajungă la 90% (acum 29,9%)."}},
        {30, "În lucru", {"Nivelul de pregătire trebuie să ajungă la 90% (acum 30%)."}},
        {69.9, "În lucru", {"Nivelul de pregătire trebuie să ajungă la 90% (acum 69,9%)."}},
        {70, "Aproape gata", {"Nivelul de pregătire trebuie să ajungă la 90% (acum 70%)."}},
        {89.9, "Aproape gata", {"Nivelul de pregătire trebuie să ajungă la 90% (acum 89,9%)."}},
        {90, "Gata de examen", {}},
    };
    for (const auto& c : table)
        EXPECT_EQ(Readiness::state(c.readiness, 0, 10, true),
                  json({{"label", c.label}, {"missing", c.missing}}))
            << c.readiness;
}

// Readiness stays at 95, so each row fails just one other condition and holds the label back at
// "Aproape gata". The simulation message counts what is left: 9 in a row leaves 10 - 9 = 1, in the
// singular.
TEST(Readiness, ReadyAlsoNeedsEveryChapterAndTenCleanSimulationsUnderARule) {
    struct Case {
        std::int64_t weakChapters;
        std::int64_t cleanInARow;
        bool passRule;
        std::vector<std::string> missing;
    };
    const Case table[] = {
        {1, 10, true, {"Mai ai 1 capitol sub 70% învățat."}},
        {20, 10, true, {"Mai ai 20 de capitole sub 70% învățat."}},
        {0,
         9,
         true,
         {"Mai ai de dat 1 simulare admisă la rând, cu cel mult jumătate din greșelile permise."}},
        {0,
         0,
         true,
         {"Mai ai de dat 10 simulări admise la rând, cu cel mult jumătate din greșelile permise."}},
        {0, 10, false, {"Categoria nu are încă regulile examenului, așa că simulările nu pot fi admise."}},
    };
    for (const auto& c : table)
        EXPECT_EQ(Readiness::state(95, c.weakChapters, c.cleanInARow, c.passRule),
                  json({{"label", "Aproape gata"}, {"missing", c.missing}}))
            << c.weakChapters << " " << c.cleanInARow << " " << c.passRule;
}

TEST(Readiness, CleanSimulationIsPassedWithAtMostHalfTheAllowedMistakes) {
    struct Case {
        bool passed;
        std::optional<std::int64_t> allowedWrong;
        std::int64_t wrong;
        bool clean;
    };
    // Half of an odd limit is not rounded up: with 5 allowed, 2 mistakes pass and 3 do not.
    // Without a known limit no result is clean, even a passed one with no mistakes.
    const Case table[] = {
        {true, 4, 2, true},   {true, 4, 3, false}, {true, 5, 2, true},  {true, 5, 3, false},
        {false, 4, 0, false}, {true, 0, 0, true},  {true, 0, 1, false}, {true, std::nullopt, 0, false},
    };
    for (const auto& c : table)
        EXPECT_EQ(Readiness::cleanSimulation(c.passed, c.allowedWrong, c.wrong), c.clean)
            << c.passed << " " << c.allowedWrong.value_or(-1) << " " << c.wrong;
}

// The first number of a chapter is its weight, the other two its learned share: (3 × 1/1 + 1 ×
// 0/1) / 4 gives 75. The weak count is 2 because 69% and 69.94%, shown as 69.9, fall below 70.
TEST(Readiness, PercentWeighsTheChaptersAndWeakMeansBelowSeventyAsShown) {
    EXPECT_EQ(Readiness::percent({{3, 1, 1}, {1, 0, 1}}), 75);
    EXPECT_EQ(Readiness::percent({{1, 1, 3}, {1, 0, 5}}), 16.7);
    // No chapters means no total weight to divide by, and the result must still be 0.
    EXPECT_EQ(Readiness::percent({}), 0);
    // Judged on the share as shown, one decimal: 69.96 % reads 70 %.
    EXPECT_EQ(Readiness::weakChapters({{1, 7, 10}, {1, 69, 100}, {1, 6996, 10000}, {1, 6994, 10000}}), 2);
}
