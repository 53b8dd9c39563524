#pragma once

#include <cstdint>
#include <optional>

namespace velmora {

// A category's pass rule: at most maxWrong mistakes or, without that limit, at least minCorrect
// correct answers. Without either there is no verdict.
struct ExamRules {
    std::optional<std::int64_t> maxWrong;
    std::optional<std::int64_t> minCorrect;

    bool any() const { return maxWrong || minCorrect; }
    // Mistakes still allowed in an exam of that many questions.
    std::optional<std::int64_t> allowedWrong(std::int64_t questions) const;
    // Unanswered questions count as mistakes, as at the real exam.
    std::optional<bool> passed(std::int64_t questions, std::int64_t correct) const;
    // More wrong answers than allowed: the exam can no longer be passed.
    bool lost(std::int64_t questions, std::int64_t wrong) const;
};

} // namespace velmora
