#include "learning/training_score.h"

namespace velmora {

std::int64_t TrainingScore::pct(std::int64_t correct, std::int64_t answered) {
    return correct * 100 / answered;
}

const char* TrainingScore::color(std::int64_t pct) {
    return pct >= greenFrom ? "verde" : pct >= yellowFrom ? "galben" : "rosu";
}

} // namespace velmora
