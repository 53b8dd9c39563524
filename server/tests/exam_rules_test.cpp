#include "exams/exam_rules.h"

#include <gtest/gtest.h>

using namespace velmora;

TEST(ExamRules, VerdictAtTheLimitOfMistakesOrTheMinimumOfCorrectAnswers) {
    struct Case {
        ExamRules rules;
        std::int64_t correct; // of 26 questions; the rest wrong or unanswered
        std::optional<bool> passed;
    };
    const Case table[] = {
        {{4, std::nullopt}, 22, true},
        {{4, std::nullopt}, 21, false},
        {{std::nullopt, 22}, 22, true},
        {{std::nullopt, 22}, 21, false},
        {{4, 24}, 22, true}, // the limit of mistakes wins over the minimum
        {{0, std::nullopt}, 26, true},
        {{0, std::nullopt}, 25, false},
        {{std::nullopt, std::nullopt}, 26, std::nullopt},
    };
    for (const auto& c : table)
        EXPECT_EQ(c.rules.passed(26, c.correct), c.passed)
            << c.rules.maxWrong.value_or(-1) << " " << c.rules.minCorrect.value_or(-1) << " " << c.correct;
}

TEST(ExamRules, LostOnceTheWrongAnswersExceedWhatIsAllowed) {
    struct Case {
        ExamRules rules;
        std::int64_t wrong; // of 26 questions
        std::optional<std::int64_t> allowed;
        bool lost;
    };
    const Case table[] = {
        {{4, std::nullopt}, 4, 4, false},
        {{4, std::nullopt}, 5, 4, true},
        {{std::nullopt, 22}, 4, 4, false},
        {{std::nullopt, 22}, 5, 4, true},
        {{std::nullopt, std::nullopt}, 26, std::nullopt, false},
    };
    for (const auto& c : table) {
        EXPECT_EQ(c.rules.allowedWrong(26), c.allowed) << c.wrong;
        EXPECT_EQ(c.rules.lost(26, c.wrong), c.lost) << c.wrong;
    }
}
