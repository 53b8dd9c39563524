#pragma once

#include "store/connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The user's progress on one question.
struct ProgressRecord {
    std::int64_t streak = 0;
    std::int64_t wrongTotal = 0;
    std::int64_t lastAnswerAt = 0;
    std::optional<std::int64_t> lastCorrectAt;
};

// An active question of a category with the user's progress on it; none when it was never answered in a
// way that counts toward learning.
struct ActiveQuestion {
    std::int64_t id = 0;
    std::int64_t chapterId = 0;
    std::optional<ProgressRecord> progress;
    // Answered in the category in any way, training included.
    bool answered = false;

    bool seen() const { return progress || answered; }
};

struct AnswerCount {
    std::int64_t answered = 0;
    std::int64_t correct = 0;
};

struct SimulationCount {
    std::int64_t done = 0;
    std::int64_t passed = 0;
};

// The user's answers and their progress per question, the training answers and the questions served for
// an answer.
class LearningStore {
public:
    // Adds the answer to the user's history and answers their progress on the question after it.
    static ProgressRecord recordAnswer(Connection& c, std::int64_t userId, std::int64_t questionId,
                                       const std::string& category, const char* source, bool correct,
                                       std::int64_t now);
    // The questions of the user's latest answers, newest first.
    static std::vector<std::int64_t> lastAnswered(Connection& c, std::int64_t userId, int count);
    // Active questions of the category, of one chapter when given (else outside the unsorted chapter), by id.
    // Reads the columns of `activeColumns` of a query that joins question_progress p to questions q,
    // from that column on; ?1 is the category and ?2 the user.
    static constexpr const char* activeColumns =
        "q.id, q.chapter_id, p.streak, p.wrong_total, p.last_answer_at, p.last_correct_at, EXISTS (SELECT 1 "
        "FROM answer_totals t WHERE t.user_id = ?2 AND t.category_code = ?1 AND t.question_id = q.id)";
    static ActiveQuestion activeQuestion(const Statement& s, int column);
    static std::vector<ActiveQuestion> activeQuestions(Connection& c, std::int64_t userId,
                                                       const std::string& category,
                                                       std::optional<std::int64_t> chapterId);

    // Opens the questions for a new answer.
    static void serve(Connection& c, std::int64_t userId, const char* source,
                      const std::vector<std::int64_t>& questionIds);
    // The reply given to exactly these letters and domain since the question was served.
    static std::optional<std::string> replyTo(Connection& c, std::int64_t userId, const char* source,
                                              std::int64_t questionId, const std::string& letters,
                                              std::optional<std::int64_t> domainId);
    static void keepReply(Connection& c, std::int64_t userId, const char* source, std::int64_t questionId,
                          std::optional<std::int64_t> domainId, const std::string& letters,
                          const std::string& reply);

    // Whether each training answer of the scope (one domain, or all domains) was correct, newest first.
    static std::vector<bool> trainingResults(Connection& c, std::int64_t userId, const std::string& category,
                                             std::optional<std::int64_t> domainId);
    // The questions of the scope's latest training answers, newest first.
    static std::vector<std::int64_t> lastTrained(Connection& c, std::int64_t userId,
                                                 const std::string& category,
                                                 std::optional<std::int64_t> domainId, std::int64_t count);
    static void recordTrainingAnswer(Connection& c, std::int64_t userId, const std::string& category,
                                     std::optional<std::int64_t> domainId, std::int64_t questionId,
                                     bool correct, std::int64_t now);
    // Training answers given for one domain.
    static AnswerCount domainTrainingAnswers(Connection& c, std::int64_t userId, const std::string& category,
                                             std::int64_t domainId);
    // Finished simulations of the category, and how many of them passed.
    static SimulationCount simulations(Connection& c, std::int64_t userId, const std::string& category);
};

} // namespace velmora
