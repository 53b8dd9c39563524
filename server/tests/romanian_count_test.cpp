/*
 * Checks that countWords picks the singular or plural noun and places "de" after the number where
 * Romanian needs it.
 */
#include "core/romanian_count.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(RomanianCount, PutsDeBetweenNumberAndNounFromTwentyOnInEveryHundred) {
    struct Case {
        std::int64_t n;
        const char* text;
    };
    // The last two digits decide: 01 to 19 take no "de", so 119 has none, while 100 and 120 do.
    // Plain 0 has none either. The sign is ignored, and 101 stays plural.
    const Case table[] = {
        {0, "0 întrebări"},       {1, "1 întrebare"},          {2, "2 întrebări"},
        {19, "19 întrebări"},     {20, "20 de întrebări"},     {26, "26 de întrebări"},
        {99, "99 de întrebări"},  {100, "100 de întrebări"},   {101, "101 întrebări"},
        {119, "119 întrebări"},   {120, "120 de întrebări"},   {1000, "1000 de întrebări"},
        {-1, "-1 întrebare"},     {-2, "-2 întrebări"},        {-20, "-20 de întrebări"},
        {-119, "-119 întrebări"}, {-100, "-100 de întrebări"},
    };
    for (const auto& c : table)
        EXPECT_EQ(countWords(c.n, "întrebare", "întrebări"), c.text) << c.n;
    EXPECT_EQ(countWords(26, "întrebare greșită", "întrebări greșite"), "26 de întrebări greșite");
    EXPECT_EQ(countWords(1, "întrebare greșită", "întrebări greșite"), "1 întrebare greșită");
}
