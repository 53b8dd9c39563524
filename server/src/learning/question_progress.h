#pragma once

#include "store/connection.h"

#include <cstdint>
#include <optional>
#include <string>

namespace velmora {

// A user's progress on one question: learned after two correct answers in a row, the last one
// within 30 days; a wrong answer starts the count again.
class QuestionProgress {
public:
    static constexpr std::int64_t day = 24 * 3600;
    static constexpr std::int64_t learnedWindow = 30 * day;

    // Records one answer inside the caller's transaction; answers whether the question is learned now.
    static bool record(Connection& c, std::int64_t userId, std::int64_t questionId,
                       const std::string& category, const char* source, bool correct, std::int64_t now);
    static bool learned(std::int64_t streak, std::optional<std::int64_t> lastCorrectAt, std::int64_t now);
    // A learned question comes back after 1, 3, 7 and then every 14 days.
    static bool due(std::int64_t streak, std::optional<std::int64_t> lastCorrectAt, std::int64_t now);
};

} // namespace velmora
