#pragma once

#include "core/clock.h"
#include "store/database.h"

#include <cstdint>
#include <nlohmann/json.hpp>

namespace velmora {

// The daily guest test: one test per category and day, taken without an account under a guest
// token that expires shortly after the test's time is up.
class TrialService {
public:
    // Size of the short test offered where the category's exam rules are not known.
    static constexpr int shortTest = 10;
    static constexpr int defaultMinutes = 30;
    // How long after its time is up a guest test can still be finished.
    static constexpr std::int64_t finishGrace = 15 * 60;

    TrialService(Database& db, const Clock& clock);

    nlohmann::json start(const nlohmann::json& body);
    nlohmann::json answer(const nlohmann::json& body);
    nlohmann::json reveal(const nlohmann::json& body);
    nlohmann::json finish(const nlohmann::json& body);

private:
    Database& db_;
    const Clock& clock_;
};

} // namespace velmora
