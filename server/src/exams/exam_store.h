#pragma once

#include "store/connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// One test of a signed-in user, with the category's rules as they were when it started.
struct ExamRecord {
    std::int64_t id = 0;
    std::string category;
    std::string mode;
    std::optional<std::int64_t> maxWrong;
    std::optional<std::int64_t> minCorrect;
    bool passRule = false;
    bool stopsEarly = false;
    bool reveals = false;
    std::int64_t startedAt = 0;
    std::optional<std::int64_t> deadlineAt;
    std::optional<std::int64_t> finishedAt;
    std::optional<std::string> finishReason;
    std::optional<std::int64_t> passed;
};

struct NewExam {
    std::int64_t userId = 0;
    std::string category;
    std::string mode;
    std::optional<std::int64_t> chapterId;
    std::optional<std::int64_t> maxWrong;
    std::optional<std::int64_t> minCorrect;
    bool passRule = false;
    bool stopsEarly = false;
    bool reveals = false;
    std::int64_t startedAt = 0;
    std::optional<std::int64_t> deadlineAt;
};

struct ExamCounts {
    std::int64_t questions = 0;
    std::int64_t answered = 0;
    std::int64_t correct = 0;
    std::int64_t wrong() const { return answered - correct; }
};

// One question of an exam with the answer given, if any.
struct ExamAnswer {
    std::int64_t questionId = 0;
    std::optional<std::string> selected;
    bool correct = false;
};

// What a question of an exam was answered with, and the reply sent back.
struct GivenAnswer {
    std::optional<std::string> selected;
    std::optional<std::string> reply;
};

// Exams, their questions and answers, and the statistics behind the trap-question test.
class ExamStore {
public:
    // Answers the new exam's id; the questions are asked in the given order.
    static std::int64_t create(Connection& c, const NewExam& exam,
                               const std::vector<std::int64_t>& questionIds);
    static std::optional<ExamRecord> find(Connection& c, std::int64_t userId, std::int64_t examId);
    static ExamCounts counts(Connection& c, std::int64_t examId);
    static void close(Connection& c, std::int64_t examId, std::int64_t at, const char* reason,
                      std::optional<std::int64_t> passed);
    // Whether the exam's user finished a test of `mode` in the exam's category on `day` (days since
    // the epoch, UTC).
    static bool finishedOnDay(Connection& c, std::int64_t examId, const std::string& mode, std::int64_t day);
    static bool contains(Connection& c, std::int64_t examId, std::int64_t questionId);
    // In the order they are asked.
    static std::vector<ExamAnswer> answers(Connection& c, std::int64_t examId);
    static std::vector<std::int64_t> wrongQuestions(Connection& c, std::int64_t examId);
    // None when the exam does not ask the question.
    static std::optional<GivenAnswer> given(Connection& c, std::int64_t examId, std::int64_t questionId);
    // Stores the answer unless the question is answered already or the exam is no longer open at `at`
    // (finished, or past its deadline); answers the exam's counts after it, none when nothing was stored.
    static std::optional<ExamCounts> recordAnswer(Connection& c, std::int64_t examId, std::int64_t questionId,
                                                  const std::string& selected, bool correct, std::int64_t at);
    static void keepReply(Connection& c, std::int64_t examId, std::int64_t questionId,
                          const std::string& reply);
    // The reply to the last answer given to the question after the exam ended, if it was these letters.
    static std::optional<std::string> lateReply(Connection& c, std::int64_t examId, std::int64_t questionId,
                                                const std::string& selected);
    static void keepLateReply(Connection& c, std::int64_t examId, std::int64_t questionId,
                              const std::string& selected, const std::string& reply);

    // Active questions of the category outside the unsorted chapter answered wrongly at least once, the
    // most often wrong first.
    static std::vector<std::int64_t> mostMissed(Connection& c, const std::string& category, int count);
    // The day the statistics of mostMissed were last counted.
    static std::optional<std::string> statisticsDay(Connection& c);
    static void countStatistics(Connection& c, const std::string& day);
};

} // namespace velmora
