#include "exams/exam_rules.h"

namespace velmora {

std::optional<std::int64_t> ExamRules::allowedWrong(std::int64_t questions) const {
    if (maxWrong)
        return *maxWrong;
    if (minCorrect)
        return questions - *minCorrect;
    return std::nullopt;
}

std::optional<bool> ExamRules::passed(std::int64_t questions, std::int64_t correct) const {
    const auto allowed = allowedWrong(questions);
    if (!allowed)
        return std::nullopt;
    return questions - correct <= *allowed;
}

bool ExamRules::lost(std::int64_t questions, std::int64_t wrong) const {
    const auto allowed = allowedWrong(questions);
    return allowed && wrong > *allowed;
}

} // namespace velmora
