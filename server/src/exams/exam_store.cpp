#include "exams/exam_store.h"

namespace velmora {

std::int64_t ExamStore::create(Connection& c, const NewExam& e,
                               const std::vector<std::int64_t>& questionIds) {
    c.prepare("INSERT INTO exams (user_id, category_code, mode, chapter_id, max_wrong, min_correct, "
              "pass_rule, stops_early, reveals_answers, started_at, deadline_at, question_count) "
              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .with(e.userId, e.category, e.mode, e.chapterId, e.maxWrong, e.minCorrect, e.passRule, e.stopsEarly,
              e.reveals, e.startedAt, e.deadlineAt, std::int64_t(questionIds.size()))
        .run();
    const auto examId = c.lastInsertId();
    auto& add = c.prepare("INSERT INTO exam_questions (exam_id, position, question_id) VALUES (?, ?, ?)");
    for (std::size_t i = 0; i < questionIds.size(); ++i) {
        add.with(examId, std::int64_t(i), questionIds[i]).run();
        add.reset();
    }
    return examId;
}

std::optional<ExamRecord> ExamStore::find(Connection& c, std::int64_t userId, std::int64_t examId) {
    auto& s = c.prepare("SELECT id, category_code, mode, max_wrong, min_correct, pass_rule, stops_early, "
                        "reveals_answers, started_at, deadline_at, finished_at, finish_reason, passed "
                        "FROM exams WHERE id = ? AND user_id = ?");
    s.with(examId, userId);
    if (!s.step())
        return std::nullopt;
    ExamRecord e{s.integer(0),      s.text(1),         s.text(2),         s.optInteger(3), s.optInteger(4),
                 s.integer(5) != 0, s.integer(6) != 0, s.integer(7) != 0, s.integer(8),    s.optInteger(9),
                 s.optInteger(10),  s.optText(11),     s.optInteger(12)};
    s.reset();
    return e;
}

ExamCounts ExamStore::counts(Connection& c, std::int64_t examId) {
    auto& s = c.prepare("SELECT question_count, answered_count, correct_count FROM exams WHERE id = ?");
    s.with(examId);
    ExamCounts n;
    if (s.step())
        n = {s.integer(0), s.integer(1), s.integer(2)};
    s.reset();
    return n;
}

void ExamStore::close(Connection& c, std::int64_t examId, std::int64_t at, const char* reason,
                      std::optional<std::int64_t> passed) {
    c.prepare("UPDATE exams SET finished_at = ?, finish_reason = ?, passed = ? WHERE id = ?")
        .with(at, reason, passed, examId)
        .run();
}

bool ExamStore::finishedOnDay(Connection& c, std::int64_t examId, const std::string& mode, std::int64_t day) {
    auto& s = c.prepare("SELECT 1 FROM exams e JOIN exams other ON other.user_id = e.user_id "
                        "AND other.category_code = e.category_code AND other.mode = ?2 "
                        "AND other.finished_at / 86400 = ?3 WHERE e.id = ?1 LIMIT 1");
    s.with(examId, mode, day);
    const bool found = s.step();
    s.reset();
    return found;
}

bool ExamStore::contains(Connection& c, std::int64_t examId, std::int64_t questionId) {
    auto& s = c.prepare("SELECT 1 FROM exam_questions WHERE exam_id = ? AND question_id = ?");
    s.with(examId, questionId);
    const bool found = s.step();
    s.reset();
    return found;
}

std::vector<ExamAnswer> ExamStore::answers(Connection& c, std::int64_t examId) {
    auto& s = c.prepare(
        "SELECT question_id, selected, correct FROM exam_questions WHERE exam_id = ? ORDER BY position");
    s.with(examId);
    std::vector<ExamAnswer> rows;
    while (s.step())
        rows.push_back({s.integer(0), s.optText(1), s.integer(2) != 0});
    return rows;
}

std::vector<std::int64_t> ExamStore::wrongQuestions(Connection& c, std::int64_t examId) {
    auto& s = c.prepare("SELECT question_id FROM exam_questions WHERE exam_id = ? AND correct = 0");
    s.with(examId);
    std::vector<std::int64_t> wrong;
    while (s.step())
        wrong.push_back(s.integer(0));
    return wrong;
}

std::optional<GivenAnswer> ExamStore::given(Connection& c, std::int64_t examId, std::int64_t questionId) {
    auto& s = c.prepare("SELECT selected, reply FROM exam_questions WHERE exam_id = ? AND question_id = ?");
    s.with(examId, questionId);
    std::optional<GivenAnswer> given;
    if (s.step())
        given = GivenAnswer{s.optText(0), s.optText(1)};
    s.reset();
    return given;
}

std::optional<ExamCounts> ExamStore::recordAnswer(Connection& c, std::int64_t examId, std::int64_t questionId,
                                                  const std::string& selected, bool correct,
                                                  std::int64_t at) {
    const int stored =
        c.prepare(
             "UPDATE exam_questions SET selected = ?3, correct = ?4, answered_at = ?5 "
             "WHERE exam_id = ?1 AND question_id = ?2 AND selected IS NULL AND EXISTS (SELECT 1 FROM exams "
             "WHERE id = ?1 AND finished_at IS NULL AND (deadline_at IS NULL OR ?5 <= deadline_at))")
            .with(examId, questionId, selected, correct, at)
            .run();
    if (stored == 0)
        return std::nullopt;
    auto& s =
        c.prepare("UPDATE exams SET answered_count = answered_count + 1, correct_count = correct_count + ?2 "
                  "WHERE id = ?1 RETURNING question_count, answered_count, correct_count");
    s.with(examId, correct);
    s.step();
    ExamCounts n{s.integer(0), s.integer(1), s.integer(2)};
    s.reset();
    return n;
}

void ExamStore::keepReply(Connection& c, std::int64_t examId, std::int64_t questionId,
                          const std::string& reply) {
    c.prepare("UPDATE exam_questions SET reply = ? WHERE exam_id = ? AND question_id = ?")
        .with(reply, examId, questionId)
        .run();
}

std::optional<std::string> ExamStore::lateReply(Connection& c, std::int64_t examId, std::int64_t questionId,
                                                const std::string& selected) {
    auto& s = c.prepare("SELECT late_reply FROM exam_questions WHERE exam_id = ? AND question_id = ? "
                        "AND late_selected = ?");
    s.with(examId, questionId, selected);
    const auto reply = s.step() ? s.optText(0) : std::nullopt;
    s.reset();
    return reply;
}

void ExamStore::keepLateReply(Connection& c, std::int64_t examId, std::int64_t questionId,
                              const std::string& selected, const std::string& reply) {
    c.prepare(
         "UPDATE exam_questions SET late_selected = ?, late_reply = ? WHERE exam_id = ? AND question_id = ?")
        .with(selected, reply, examId, questionId)
        .run();
}

std::vector<std::int64_t> ExamStore::mostMissed(Connection& c, const std::string& category, int count) {
    auto& s =
        c.prepare("SELECT st.question_id FROM question_stats st "
                  "JOIN question_categories qc ON qc.question_id = st.question_id AND qc.category_code = ? "
                  "JOIN questions q ON q.id = st.question_id AND q.active = 1 "
                  "JOIN chapters ch ON ch.id = q.chapter_id AND ch.unsorted = 0 "
                  "WHERE st.wrong > 0 ORDER BY CAST(st.wrong AS REAL) / st.answered DESC, st.answered DESC, "
                  "st.question_id "
                  "LIMIT ?");
    s.with(category, count);
    std::vector<std::int64_t> ids;
    while (s.step())
        ids.push_back(s.integer(0));
    return ids;
}

std::optional<std::string> ExamStore::statisticsDay(Connection& c) {
    auto& s = c.prepare("SELECT value FROM meta WHERE key = 'trap_statistics_day'");
    std::optional<std::string> day;
    if (s.step())
        day = s.text(0);
    s.reset();
    return day;
}

void ExamStore::countStatistics(Connection& c, const std::string& day) {
    c.prepare("DELETE FROM question_stats").run();
    c.prepare("INSERT INTO question_stats (question_id, answered, wrong) "
              "SELECT question_id, COUNT(*), SUM(1 - correct) FROM answers GROUP BY question_id")
        .run();
    c.prepare("INSERT INTO meta (key, value) VALUES ('trap_statistics_day', ?) "
              "ON CONFLICT (key) DO UPDATE SET value = excluded.value")
        .with(day)
        .run();
}

} // namespace velmora
