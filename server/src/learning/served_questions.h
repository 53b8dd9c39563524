#pragma once

#include "store/connection.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The questions handed out to a user by the learning queue, the training and the video sets, each with
// the answer given since; a client may send an answer again when its connection drops before the reply.
class ServedQuestions {
public:
    // Opens the questions for a new answer.
    static void serve(Connection& c, std::int64_t userId, const char* source,
                      const std::vector<std::int64_t>& questionIds);
    // A re-send repeats the letters and domain given since the last serving: it gets that reply again.
    static nlohmann::json answerOnce(Connection& c, std::int64_t userId, const char* source,
                                     std::int64_t questionId, const std::string& letters,
                                     std::optional<std::int64_t> domainId,
                                     const std::function<nlohmann::json()>& record);
};

} // namespace velmora
