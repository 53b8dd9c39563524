#pragma once

#include <cstdint>

namespace velmora {

// The training score: the share of correct answers among the last `window` answers, given from the
// `minAnswers`-th answer on (simulations: from the `minSimulations`-th), coloured verde from 90 %,
// galben from 50 %, rosu below.
class TrainingScore {
public:
    static constexpr int window = 26;
    static constexpr int minAnswers = 10;
    static constexpr int minSimulations = 3;
    static constexpr std::int64_t greenFrom = 90;
    static constexpr std::int64_t yellowFrom = 50;

    // Whole percent, rounded down.
    static std::int64_t pct(std::int64_t correct, std::int64_t answered);
    static const char* color(std::int64_t pct);
};

} // namespace velmora
