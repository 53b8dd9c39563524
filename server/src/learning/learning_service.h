#pragma once

#include "core/clock.h"
#include "store/database.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmora {

// Continuous learning: the unlearned questions of a category or chapter one by one; a question
// answered wrongly comes back after a few others until it is learned.
class LearningService {
public:
    // Answers to other questions before a wrongly answered one comes back.
    static constexpr int comeBackAfter = 3;

    LearningService(Database& db, const Clock& clock);

    nlohmann::json next(std::int64_t userId, const std::string& category,
                        std::optional<std::int64_t> chapterId);
    nlohmann::json answer(std::int64_t userId, const std::string& category, const nlohmann::json& body);

private:
    Database& db_;
    const Clock& clock_;
};

} // namespace velmora
