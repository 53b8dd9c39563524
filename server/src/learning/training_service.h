#pragma once

#include "core/clock.h"
#include "store/database.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmora {

// Domain training: questions one after another with a running score over the last answers of
// one domain (step 1) or of all domains (step 2).
class TrainingService {
public:
    TrainingService(Database& db, const Clock& clock);

    nlohmann::json next(std::int64_t userId, const std::string& category,
                        std::optional<std::int64_t> domainId);
    nlohmann::json answer(std::int64_t userId, const std::string& category, const nlohmann::json& body);
    // The three steps of the training programme: per domain, all domains, simulations.
    nlohmann::json overview(std::int64_t userId, const std::string& category);

private:
    Database& db_;
    const Clock& clock_;
};

} // namespace velmora
