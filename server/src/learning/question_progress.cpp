#include "learning/question_progress.h"

#include "learning/learning_store.h"

#include <algorithm>
#include <array>

namespace velmora {

bool QuestionProgress::record(Connection& c, std::int64_t userId, std::int64_t questionId,
                              const std::string& category, const char* source, bool correct,
                              std::int64_t now) {
    const auto progress = LearningStore::recordAnswer(c, userId, questionId, category, source, correct, now);
    return learned(progress.streak, progress.lastCorrectAt, now);
}

bool QuestionProgress::learned(std::int64_t streak, std::optional<std::int64_t> lastCorrectAt,
                               std::int64_t now) {
    return streak >= 2 && lastCorrectAt && now - *lastCorrectAt <= learnedWindow;
}

bool QuestionProgress::due(std::int64_t streak, std::optional<std::int64_t> lastCorrectAt, std::int64_t now) {
    static constexpr std::array<std::int64_t, 4> intervals = {1, 3, 7, 14};
    if (streak < 2 || !lastCorrectAt)
        return false;
    const auto step = std::min<std::size_t>(std::size_t(streak - 2), intervals.size() - 1);
    return now - *lastCorrectAt >= intervals[step] * day;
}

} // namespace velmora
