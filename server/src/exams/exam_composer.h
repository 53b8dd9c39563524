#pragma once

#include "store/connection.h"

#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace velmora {

// Chooses the questions of a new test from the category's active questions and the user's progress.
class ExamComposer {
public:
    static constexpr int shortTest = 20;

    // Reads the candidates inside the caller's transaction.
    ExamComposer(Connection& c, std::int64_t userId, const std::string& category, std::int64_t now);

    // The question ids of a test of that mode, in the order they are asked; `count` is the category's
    // exam size. Mode and chapter are already checked.
    std::vector<std::int64_t> compose(const std::string& mode, std::optional<std::int64_t> chapterId,
                                      int count);
    // Counts the statistics the trap test is composed from, once a day; a write, made before composing.
    static void refreshStatistics(Connection& c, std::int64_t now);

private:
    struct Candidate {
        std::int64_t id = 0;
        std::int64_t chapter = 0;
        bool seen = false;
        bool learned = false;
        bool wrong = false; // answered wrongly at least once and not learned since
        bool due = false;
    };
    using Pick = std::vector<const Candidate*>;

    Pick where(bool (*keep)(const Candidate&));
    std::vector<std::int64_t> weighted(int count);
    std::vector<std::int64_t> daily(int count);
    std::vector<std::int64_t> traps(int count);
    std::vector<std::int64_t> take(Pick pick, int count);

    Connection& c_;
    std::string category_;
    std::int64_t now_;
    std::vector<Candidate> pool_;
    std::mt19937_64 random_;
};

} // namespace velmora
