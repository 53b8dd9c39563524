#pragma once

#include "core/clock.h"
#include "store/database.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace velmora {

// The user's answer history and goals per category.
class ProgressService {
public:
    static constexpr int maxHistoryDays = 366;
    // Simulations before their average is given.
    static constexpr int minSimulations = 3;
    static constexpr int listedSimulations = 30;

    ProgressService(Database& db, const Clock& clock);

    // The progress record: percentages, readiness state, chapters, simulations, today's plan.
    nlohmann::json progress(std::int64_t userId, const std::string& category);
    nlohmann::json progress(std::int64_t userId, const std::string& category, std::int64_t now);

    // {date, answered, correct} per UTC day with answers, oldest first, over the last `days` days.
    nlohmann::json history(std::int64_t userId, const std::string& category, int days);
    nlohmann::json goals(std::int64_t userId, const std::string& category);
    nlohmann::json setGoals(std::int64_t userId, const std::string& category, const nlohmann::json& body);

private:
    Database& db_;
    const Clock& clock_;
};

} // namespace velmora
