#pragma once

#include "store/connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// A guest's run of the day's test, found by the hash of its guest token.
struct TrialSession {
    std::string category;
    std::int64_t day = 0;
    std::int64_t deadlineAt = 0;
    bool finished = false;
};

struct TrialAnswer {
    std::string selected;
    bool correct = false;
};

// The daily guest tests, the guests' runs of them and their answers.
class TrialStore {
public:
    // The category's test of that day, in the order it is asked; empty until the first guest fixes it.
    static std::vector<std::int64_t> test(Connection& c, const std::string& category, std::int64_t day);
    static void fixTest(Connection& c, const std::string& category, std::int64_t day,
                        const std::vector<std::int64_t>& questionIds);
    static void open(Connection& c, const std::string& tokenHash, const std::string& category,
                     std::int64_t day, std::int64_t deadlineAt, std::int64_t expiresAt);
    static void removeExpired(Connection& c, std::int64_t now);
    // The run, unless it expired before `now`.
    static std::optional<TrialSession> session(Connection& c, const std::string& tokenHash, std::int64_t now);
    // Marks the run finished, unless it already is.
    static void finish(Connection& c, const std::string& tokenHash, std::int64_t now);
    static std::optional<TrialAnswer> answer(Connection& c, const std::string& tokenHash,
                                             std::int64_t questionId);
    static void recordAnswer(Connection& c, const std::string& tokenHash, std::int64_t questionId,
                             const std::string& selected, bool correct);
};

} // namespace velmora
