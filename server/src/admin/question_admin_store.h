#pragma once

#include "store/connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct QuestionFilter {
    std::optional<std::string> search;
    std::optional<std::string> category;
    std::optional<std::int64_t> chapterId;
    std::optional<bool> active;
    // Only questions with open reports.
    bool reported = false;
};

struct QuestionSummary {
    std::int64_t id = 0;
    std::string text;
    std::int64_t chapterId = 0;
    std::string correctAnswers;
    bool active = false;
    std::optional<std::string> imagePath;
    std::int64_t version = 0;
    std::int64_t openReports = 0;
};

struct QuestionContent {
    std::string text, optionA, optionB, optionC, correctAnswers;
    std::optional<std::string> explanation, legalReference;
    std::int64_t chapterId = 0;
    bool active = true;
};

struct AdminQuestion {
    std::int64_t id = 0;
    QuestionContent content;
    std::int64_t version = 0;
    std::optional<std::string> imagePath;
    std::optional<std::string> slug;
};

struct QuestionReport {
    std::int64_t id = 0;
    std::int64_t questionId = 0;
    std::string text;
    std::int64_t createdAt = 0;
    std::optional<std::string> userEmail;
};

// The question bank as the administration edits it, the learners' reports about questions and the
// statistics of the trap questions.
class QuestionAdminStore {
public:
    static std::int64_t count(Connection& c, const QuestionFilter& filter);
    static std::vector<QuestionSummary> page(Connection& c, const QuestionFilter& filter, std::int64_t offset,
                                             std::int64_t size);
    static std::optional<AdminQuestion> find(Connection& c, std::int64_t id);
    static std::vector<std::string> categories(Connection& c, std::int64_t id);
    static std::vector<std::string> tags(Connection& c, std::int64_t id);

    static std::int64_t create(Connection& c, const QuestionContent& q, std::int64_t now);
    // False, and nothing written, when the question is no longer at that version.
    static bool update(Connection& c, std::int64_t id, std::int64_t version, const QuestionContent& q,
                       std::int64_t now);
    static void setCategories(Connection& c, std::int64_t id, const std::vector<std::string>& codes);
    static void setTags(Connection& c, std::int64_t id, const std::vector<std::int64_t>& tagIds);
    static bool exists(Connection& c, std::int64_t id);
    // Moves the question to the chapter; a new version.
    static void move(Connection& c, std::int64_t id, std::int64_t chapterId, std::int64_t now);

    static void report(Connection& c, std::int64_t questionId, std::int64_t userId, const std::string& text,
                       std::int64_t now);
    static std::int64_t reportsSince(Connection& c, std::int64_t userId, std::int64_t since);
    // Open reports, the oldest first; of one question when given.
    static std::vector<QuestionReport> openReports(Connection& c, std::optional<std::int64_t> questionId,
                                                   std::int64_t offset = 0, std::int64_t limit = -1);
    static std::optional<QuestionReport> openReport(Connection& c, std::int64_t id);
    static void closeReport(Connection& c, std::int64_t id, std::int64_t adminId, std::int64_t now);

    // Answers how many questions have statistics now.
    static std::int64_t statisticsCount(Connection& c);
};

} // namespace velmora
