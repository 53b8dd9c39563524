#pragma once

#include "core/clock.h"
#include "store/database.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmora {

// Tests of every mode: composition, verdicts, the deadline and the outcome. Every accepted answer
// is committed before its reply leaves, and answers to one exam are judged one at a time.
class ExamService {
public:
    // Exam size when the category's rules are not known.
    static constexpr int defaultQuestionCount = 26;

    ExamService(Database& db, const Clock& clock);

    nlohmann::json create(std::int64_t userId, const nlohmann::json& body);
    // 404 for an exam that is not the user's.
    nlohmann::json get(std::int64_t userId, std::int64_t examId);
    nlohmann::json answer(std::int64_t userId, std::int64_t examId, const nlohmann::json& body);
    nlohmann::json finish(std::int64_t userId, std::int64_t examId);
    // After the end: the answer counts for progress, never for the exam.
    nlohmann::json lateAnswer(std::int64_t userId, std::int64_t examId, const nlohmann::json& body);
    nlohmann::json solution(std::int64_t userId, std::int64_t examId, const nlohmann::json& body);

private:
    Database& db_;
    const Clock& clock_;
};

} // namespace velmora
