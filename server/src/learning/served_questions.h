#pragma once

#include "store/connection.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmora {

// Answers to the questions the learning queue, the training and the video sets serve (LearningStore::serve).
// A client may send an answer again when its connection drops before the reply.
class ServedQuestions {
public:
    // Records through `record` and keeps its reply; a re-send repeats the letters and domain given since the
    // last serving and gets that reply again.
    static nlohmann::json answerOnce(Connection& c, std::int64_t userId, const char* source,
                                     std::int64_t questionId, const std::string& letters,
                                     std::optional<std::int64_t> domainId,
                                     const std::function<nlohmann::json()>& record);
};

} // namespace velmora
