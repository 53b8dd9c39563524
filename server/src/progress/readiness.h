#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

namespace velmora {

// How ready a candidate is for the exam: the readiness percentage, its stage, and what still stands
// before "Gata de examen".
class Readiness {
public:
    // Stages by readiness: Început below 30, În lucru below 70, Aproape gata from 70 on.
    static constexpr double workingFrom = 30;
    static constexpr double almostReadyFrom = 70;
    // "Gata de examen" needs this readiness, every chapter learned to chapterReadyPct and
    // simulationsInARow clean simulations as the latest ones.
    static constexpr double readyPct = 90;
    static constexpr double chapterReadyPct = 70;
    static constexpr int simulationsInARow = 10;

    struct Chapter {
        double weight = 0;
        std::int64_t learned = 0;
        std::int64_t total = 0;
    };

    // The chapters' learned shares averaged by their weights, in percent.
    static double percent(const std::vector<Chapter>& chapters);
    // Chapters learned below chapterReadyPct.
    static std::int64_t weakChapters(const std::vector<Chapter>& chapters);
    // Passed with at most half the mistakes the rules allow.
    static bool cleanSimulation(bool passed, std::optional<std::int64_t> allowedWrong, std::int64_t wrong);
    // {label, missing}: the stage, or "Gata de examen" once nothing is missing.
    static nlohmann::json state(double readiness, std::int64_t weakChapters, std::int64_t cleanInARow,
                                bool passRule);
};

} // namespace velmora
