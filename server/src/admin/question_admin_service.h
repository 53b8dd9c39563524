#pragma once

#include "core/clock.h"
#include "store/database.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmora {

struct QuestionFilter;

// The question bank for administrators: search, edit under a version check, bulk moves; the learners'
// reports about questions; the recount of the trap-question statistics.
class QuestionAdminService {
public:
    static constexpr std::int64_t maxPageSize = 200;
    static constexpr std::int64_t reportPageSize = 50;
    static constexpr std::size_t maxReportLength = 1000;
    // Reports one learner may send in reportWindow seconds.
    static constexpr std::int64_t reportsPerWindow = 10;
    static constexpr std::int64_t reportWindow = 3600;

    QuestionAdminService(Database& db, const Clock& clock);

    // {items, total}, ordered by id.
    nlohmann::json list(const QuestionFilter& filter, std::int64_t page, std::int64_t size);
    // {question, categories, tags, reports}.
    nlohmann::json question(std::int64_t id);
    nlohmann::json create(std::int64_t adminId, const nlohmann::json& body);
    // Refused with modified_by_other, nothing written, unless `version` of the body is the current one.
    nlohmann::json update(std::int64_t adminId, std::int64_t id, const nlohmann::json& body);
    // All the questions or none.
    nlohmann::json move(std::int64_t adminId, const nlohmann::json& body);

    nlohmann::json report(std::int64_t userId, std::int64_t questionId, const nlohmann::json& body);
    // A page of the open reports, the oldest first: a JSON array, as before paging.
    nlohmann::json openReports(std::optional<std::int64_t> questionId, std::int64_t page, std::int64_t size);
    void closeReport(std::int64_t adminId, std::int64_t reportId);

    // Recounts every question's statistics in one transaction; {questions: how many have them}.
    nlohmann::json recalculate(std::int64_t adminId);

private:
    Database& db_;
    const Clock& clock_;
};

} // namespace velmora
