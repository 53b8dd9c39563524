#include "learning/learning_store.h"

namespace velmora {

ActiveQuestion LearningStore::activeQuestion(const Statement& s, int column) {
    ActiveQuestion q{s.integer(column), s.integer(column + 1), std::nullopt, s.integer(column + 6) != 0};
    if (!s.isNull(column + 2))
        q.progress = ProgressRecord{s.integer(column + 2), s.integer(column + 3), s.integer(column + 4),
                                    s.optInteger(column + 5)};
    return q;
}

ProgressRecord LearningStore::recordAnswer(Connection& c, std::int64_t userId, std::int64_t questionId,
                                           const std::string& category, const char* source, bool correct,
                                           std::int64_t now) {
    c.prepare("INSERT INTO answers (user_id, question_id, category_code, source, correct, answered_at) "
              "VALUES (?, ?, ?, ?, ?, ?)")
        .with(userId, questionId, category, source, correct, now)
        .run();
    auto& upsert =
        c.prepare("INSERT INTO question_progress (user_id, question_id, streak, wrong_total, last_answer_at, "
                  "last_correct_at) "
                  "VALUES (?1, ?2, ?3, 1 - ?3, ?4, CASE WHEN ?3 THEN ?4 END) "
                  "ON CONFLICT (user_id, question_id) DO UPDATE SET "
                  "streak = CASE WHEN ?3 THEN streak + 1 ELSE 0 END, wrong_total = wrong_total + 1 - ?3, "
                  "last_answer_at = ?4, last_correct_at = CASE WHEN ?3 THEN ?4 ELSE last_correct_at END "
                  "RETURNING streak, wrong_total, last_answer_at, last_correct_at");
    upsert.with(userId, questionId, correct, now);
    upsert.step();
    ProgressRecord progress{upsert.integer(0), upsert.integer(1), upsert.integer(2), upsert.optInteger(3)};
    upsert.reset();
    return progress;
}

std::vector<std::int64_t> LearningStore::lastAnswered(Connection& c, std::int64_t userId, int count) {
    auto& s = c.prepare("SELECT question_id FROM answers WHERE user_id = ? ORDER BY id DESC LIMIT ?");
    s.with(userId, count);
    std::vector<std::int64_t> ids;
    while (s.step())
        ids.push_back(s.integer(0));
    return ids;
}

std::vector<ActiveQuestion> LearningStore::activeQuestions(Connection& c, std::int64_t userId,
                                                           const std::string& category,
                                                           std::optional<std::int64_t> chapterId) {
    auto& s = c.prepare(std::string("SELECT ") + activeColumns +
                        " FROM questions q "
                        "JOIN question_categories qc ON qc.question_id = q.id AND qc.category_code = ?1 "
                        "LEFT JOIN question_progress p ON p.question_id = q.id AND p.user_id = ?2 "
                        "WHERE q.active = 1 AND (q.chapter_id = ?3 OR ?3 IS NULL AND q.chapter_id NOT IN "
                        "(SELECT id FROM chapters WHERE unsorted = 1)) ORDER BY q.id");
    s.with(category, userId, chapterId);
    std::vector<ActiveQuestion> list;
    while (s.step())
        list.push_back(activeQuestion(s, 0));
    return list;
}

void LearningStore::serve(Connection& c, std::int64_t userId, const char* source,
                          const std::vector<std::int64_t>& questionIds) {
    auto& s = c.prepare("INSERT INTO served_questions (user_id, source, question_id) VALUES (?, ?, ?) "
                        "ON CONFLICT (user_id, source, question_id) DO UPDATE SET "
                        "domain_id = NULL, selected = NULL, reply = NULL");
    for (const auto id : questionIds) {
        s.with(userId, source, id).run();
        s.reset();
    }
}

std::optional<std::string> LearningStore::replyTo(Connection& c, std::int64_t userId, const char* source,
                                                  std::int64_t questionId, const std::string& letters,
                                                  std::optional<std::int64_t> domainId) {
    auto& s = c.prepare("SELECT reply FROM served_questions WHERE user_id = ? AND source = ? "
                        "AND question_id = ? AND selected = ? AND domain_id IS ?");
    s.with(userId, source, questionId, letters, domainId);
    const auto reply = s.step() ? s.optText(0) : std::nullopt;
    s.reset();
    return reply;
}

void LearningStore::keepReply(Connection& c, std::int64_t userId, const char* source, std::int64_t questionId,
                              std::optional<std::int64_t> domainId, const std::string& letters,
                              const std::string& reply) {
    c.prepare("INSERT INTO served_questions (user_id, source, question_id, domain_id, selected, reply) "
              "VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT (user_id, source, question_id) DO UPDATE SET "
              "domain_id = excluded.domain_id, selected = excluded.selected, reply = excluded.reply")
        .with(userId, source, questionId, domainId, letters, reply)
        .run();
}

std::vector<bool> LearningStore::trainingResults(Connection& c, std::int64_t userId,
                                                 const std::string& category,
                                                 std::optional<std::int64_t> domainId) {
    auto& s = c.prepare("SELECT correct FROM training_answers WHERE user_id = ?1 AND category_code = ?2 "
                        "AND domain_id IS ?3 ORDER BY id DESC");
    s.with(userId, category, domainId);
    std::vector<bool> results;
    while (s.step())
        results.push_back(s.integer(0) != 0);
    return results;
}

std::vector<std::int64_t> LearningStore::lastTrained(Connection& c, std::int64_t userId,
                                                     const std::string& category,
                                                     std::optional<std::int64_t> domainId,
                                                     std::int64_t count) {
    auto& s = c.prepare("SELECT question_id FROM training_answers WHERE user_id = ?1 AND category_code = ?2 "
                        "AND domain_id IS ?3 ORDER BY id DESC LIMIT ?4");
    s.with(userId, category, domainId, count);
    std::vector<std::int64_t> ids;
    while (s.step())
        ids.push_back(s.integer(0));
    return ids;
}

void LearningStore::recordTrainingAnswer(Connection& c, std::int64_t userId, const std::string& category,
                                         std::optional<std::int64_t> domainId, std::int64_t questionId,
                                         bool correct, std::int64_t now) {
    c.prepare("INSERT INTO training_answers (user_id, category_code, domain_id, question_id, "
              "correct, answered_at) VALUES (?, ?, ?, ?, ?, ?)")
        .with(userId, category, domainId, questionId, correct, now)
        .run();
}

AnswerCount LearningStore::domainTrainingAnswers(Connection& c, std::int64_t userId,
                                                 const std::string& category, std::int64_t domainId) {
    auto& s = c.prepare("SELECT COUNT(*), COALESCE(SUM(correct), 0) FROM training_answers "
                        "WHERE user_id = ? AND category_code = ? AND domain_id = ?");
    s.with(userId, category, domainId);
    s.step();
    AnswerCount count{s.integer(0), s.integer(1)};
    s.reset();
    return count;
}

SimulationCount LearningStore::simulations(Connection& c, std::int64_t userId, const std::string& category) {
    auto& s = c.prepare("SELECT COUNT(*), COALESCE(SUM(passed), 0) FROM exams WHERE user_id = ? "
                        "AND category_code = ? AND mode = 'simulare' AND finished_at IS NOT NULL");
    s.with(userId, category);
    s.step();
    SimulationCount count{s.integer(0), s.integer(1)};
    s.reset();
    return count;
}

} // namespace velmora
