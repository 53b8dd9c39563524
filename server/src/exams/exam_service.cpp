#include "exams/exam_service.h"

#include "catalog/require_category.h"
#include "core/api_error.h"
#include "core/iso_time.h"
#include "core/romanian_count.h"
#include "exams/exam_composer.h"
#include "exams/exam_rules.h"
#include "exams/question_json.h"
#include "http/json_body.h"
#include "learning/question_progress.h"

#include <algorithm>
#include <map>

namespace velmora {

using nlohmann::json;

namespace {

struct ModeRules {
    bool timed;      // the category's time limit applies
    bool passRule;   // judged against the category's limit of mistakes
    bool stopsEarly; // ends as soon as it can no longer be passed
    bool reveals;    // the answer is shown right after each question
};

const std::map<std::string, ModeRules> modes = {
    {"simulare", {true, true, true, false}},   {"exercitiu", {true, true, false, true}},
    {"invatare", {false, false, false, true}}, {"capitol", {false, false, false, true}},
    {"zilnic", {false, false, false, true}},   {"repetare", {false, false, false, true}},
    {"greseli", {false, false, false, true}},  {"noi", {false, false, false, true}},
    {"capcane", {false, false, false, true}},
};

const std::map<std::string, std::string> emptyTest = {
    {"greseli", "Nu ai întrebări greșite de reluat. Continuă cu întrebări noi."},
    {"noi", "Ai văzut deja toate întrebările categoriei."},
    {"repetare", "Nicio întrebare învățată nu a venit încă la rând pentru repetare."},
};

struct Exam {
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

struct Counts {
    std::int64_t questions = 0;
    std::int64_t answered = 0;
    std::int64_t correct = 0;
    std::int64_t wrong() const { return answered - correct; }
};

ApiError examNotFound() {
    return ApiError::notFound("Testul nu există.");
}

Exam loadExam(Connection& c, std::int64_t userId, std::int64_t examId) {
    auto& s = c.prepare("SELECT id, category_code, mode, max_wrong, min_correct, pass_rule, stops_early, "
                        "reveals_answers, started_at, deadline_at, finished_at, finish_reason, passed "
                        "FROM exams WHERE id = ? AND user_id = ?");
    s.with(examId, userId);
    if (!s.step())
        throw examNotFound();
    Exam e{s.integer(0),      s.text(1),         s.text(2),         s.optInteger(3), s.optInteger(4),
           s.integer(5) != 0, s.integer(6) != 0, s.integer(7) != 0, s.integer(8),    s.optInteger(9),
           s.optInteger(10),  s.optText(11),     s.optInteger(12)};
    s.reset();
    return e;
}

Counts countsOf(Connection& c, std::int64_t examId) {
    auto& s = c.prepare("SELECT COUNT(*), COUNT(selected), COALESCE(SUM(correct), 0) FROM exam_questions "
                        "WHERE exam_id = ?");
    s.with(examId);
    s.step();
    Counts n{s.integer(0), s.integer(1), s.integer(2)};
    s.reset();
    return n;
}

// The pass rule the exam is judged by; none for modes without a verdict.
ExamRules rulesOf(const Exam& e) {
    return e.passRule ? ExamRules{e.maxWrong, e.minCorrect} : ExamRules{};
}

void close(Connection& c, Exam& e, std::int64_t at, const char* reason) {
    const auto n = countsOf(c, e.id);
    if (const auto passed = rulesOf(e).passed(n.questions, n.correct))
        e.passed = *passed;
    e.finishedAt = at;
    e.finishReason = reason;
    c.prepare("UPDATE exams SET finished_at = ?, finish_reason = ?, passed = ? WHERE id = ?")
        .with(at, reason, e.passed, e.id)
        .run();
}

// An exam whose time ran out ends at its deadline, whenever it is next touched.
void settle(Connection& c, Exam& e, std::int64_t now) {
    if (!e.finishedAt && e.deadlineAt && now > *e.deadlineAt)
        close(c, e, *e.deadlineAt, "time");
}

std::int64_t examQuestion(Connection& c, std::int64_t examId, const json& body) {
    const auto questionId = QuestionJson::integer(body, "questionId");
    auto& s = c.prepare("SELECT 1 FROM exam_questions WHERE exam_id = ? AND question_id = ?");
    s.with(examId, questionId);
    const bool found = s.step();
    s.reset();
    if (!found)
        throw ApiError(404, "question_not_in_exam", "Întrebarea nu face parte din acest test.");
    return questionId;
}

json mistakesByChapter(Connection& c, std::int64_t examId) {
    auto& s = c.prepare("SELECT question_id FROM exam_questions WHERE exam_id = ? AND correct = 0");
    s.with(examId);
    std::vector<std::int64_t> wrong;
    while (s.step())
        wrong.push_back(s.integer(0));
    return QuestionJson::mistakesByChapter(c, wrong);
}

json recommendationsFor(const Exam& e, const Counts& n, const json& mistakes) {
    auto list = json::array();
    for (std::size_t i = 0; i < std::min<std::size_t>(2, mistakes.size()); ++i) {
        const auto& m = mistakes[i];
        list.push_back(
            {{"mode", "capitol"},
             {"chapterId", m["chapterId"]},
             {"chapterName", m["chapterName"]},
             {"message", "Reia capitolul „" + m["chapterName"].get<std::string>() + "”: ai greșit " +
                             countWords(m["wrong"].get<std::int64_t>(), "întrebare", "întrebări") + "."}});
    }
    if (n.wrong() > 0)
        list.push_back({{"mode", "greseli"}, {"message", "Reia întrebările greșite până le știi."}});
    if (e.mode == "simulare" && e.passed == 1)
        list.push_back({{"mode", "simulare"}, {"message", "Ai trecut. Mai fă o simulare, ca să confirmi."}});
    else
        list.push_back(
            {{"mode", "zilnic"}, {"message", "Fă testul zilei: întrebări amestecate, compuse pentru tine."}});
    return list;
}

json examJson(Connection& c, const Exam& e) {
    const auto n = countsOf(c, e.id);
    json exam = {{"id", e.id},
                 {"category", e.category},
                 {"mode", e.mode},
                 {"questionCount", n.questions},
                 {"correctCount", n.correct},
                 {"wrongCount", n.wrong()},
                 {"answeredCount", n.answered},
                 {"revealsAnswers", e.reveals},
                 {"finished", e.finishedAt.has_value()}};
    if (e.passRule && e.maxWrong)
        exam["maxWrong"] = *e.maxWrong;
    if (e.passed)
        exam["passed"] = *e.passed != 0;
    if (e.deadlineAt) {
        exam["startedAt"] = IsoTime::format(e.startedAt);
        exam["deadlineAt"] = IsoTime::format(*e.deadlineAt);
    }
    struct Row {
        std::int64_t id;
        std::optional<std::string> selected;
        bool correct;
    };
    std::vector<Row> rows;
    auto& s = c.prepare(
        "SELECT question_id, selected, correct FROM exam_questions WHERE exam_id = ? ORDER BY position");
    s.with(e.id);
    while (s.step())
        rows.push_back({s.integer(0), s.optText(1), s.integer(2) != 0});
    auto questions = json::array();
    for (const auto& row : rows) {
        json item = {{"question", QuestionJson::question(c, row.id)}};
        if (row.selected) {
            item["selected"] = *row.selected;
            item["correct"] = row.correct;
        }
        if (e.finishedAt || (e.reveals && row.selected))
            item.update(QuestionJson::solution(c, row.id));
        questions.push_back(std::move(item));
    }
    exam["questions"] = std::move(questions);
    const auto mistakes = e.finishedAt ? mistakesByChapter(c, e.id) : json::array();
    exam["recommendations"] = e.finishedAt ? recommendationsFor(e, n, mistakes) : json::array();
    exam["mistakesByChapter"] = mistakes;
    return exam;
}

} // namespace

ExamService::ExamService(Database& db, const Clock& clock)
    : db_(db)
    , clock_(clock) {}

json ExamService::create(std::int64_t userId, const json& body) {
    const auto category = JsonBody::requireText(body, "category");
    const auto mode = JsonBody::text(body, "mode").value_or("");
    const auto rules = modes.find(mode);
    if (rules == modes.end())
        throw ApiError(400, "unknown_mode", "Tipul de test „" + mode + "” nu există.");
    std::optional<std::int64_t> chapterId;
    if (body.contains("chapterId") && !body["chapterId"].is_null())
        chapterId = QuestionJson::integer(body, "chapterId");
    if (mode == "capitol" && !chapterId)
        throw ApiError(400, "chapter_required", "Alege capitolul pentru testul pe capitol.");

    return db_.write([&](Connection& c) {
        const auto now = clock_.now();
        const auto offered = requireCategory(c, category);
        const auto duration = offered.durationMinutes;
        const ExamRules categoryRules{offered.maxWrong, offered.minCorrect};
        if (chapterId)
            requireChapterIn(c, *chapterId, category);

        const int count = int(offered.questionCount.value_or(defaultQuestionCount));
        const auto ids = ExamComposer(c, userId, category, now).compose(mode, chapterId, count);
        if (ids.empty()) {
            const auto text = emptyTest.find(mode);
            throw ApiError(409, "empty_test",
                           text != emptyTest.end() ? text->second
                                                   : "Nu sunt întrebări pentru acest test acum.");
        }
        const auto& r = rules->second;
        const bool timed = r.timed && duration.has_value();
        const bool passRule = r.passRule && categoryRules.any();
        c.prepare("INSERT INTO exams (user_id, category_code, mode, chapter_id, max_wrong, min_correct, "
                  "pass_rule, "
                  "stops_early, reveals_answers, started_at, deadline_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                  "?, ?)")
            .with(userId, category, mode, chapterId, categoryRules.maxWrong, categoryRules.minCorrect,
                  passRule, r.stopsEarly && passRule, r.reveals, now,
                  timed ? std::optional<std::int64_t>(now + *duration * 60) : std::nullopt)
            .run();
        const auto examId = c.lastInsertId();
        auto& add = c.prepare("INSERT INTO exam_questions (exam_id, position, question_id) VALUES (?, ?, ?)");
        for (std::size_t i = 0; i < ids.size(); ++i) {
            add.with(examId, std::int64_t(i), ids[i]).run();
            add.reset();
        }
        return examJson(c, loadExam(c, userId, examId));
    });
}

json ExamService::get(std::int64_t userId, std::int64_t examId) {
    return db_.write([&](Connection& c) {
        auto exam = loadExam(c, userId, examId);
        settle(c, exam, clock_.now());
        return examJson(c, exam);
    });
}

json ExamService::answer(std::int64_t userId, std::int64_t examId, const json& body) {
    return db_.write([&](Connection& c) {
        const auto now = clock_.now();
        auto exam = loadExam(c, userId, examId);
        const auto questionId = examQuestion(c, examId, body);
        const auto selected = QuestionJson::letters(body);

        auto& previous =
            c.prepare("SELECT selected, reply FROM exam_questions WHERE exam_id = ? AND question_id = ?");
        previous.with(examId, questionId);
        previous.step();
        const auto given = previous.optText(0);
        const auto reply = previous.optText(1);
        previous.reset();
        if (given) {
            // A re-sent request whose reply was lost gets the first verdict again.
            if (*given == selected && reply)
                return json::parse(*reply);
            throw ApiError(409, "already_answered", "Ai răspuns deja la această întrebare.");
        }

        settle(c, exam, now);
        if (exam.finishedAt)
            throw exam.finishReason == "time"
                ? ApiError(409, "time_up", "Timpul pentru acest test a expirat.")
                : ApiError(409, "exam_finished", "Testul s-a terminat; nu mai poți trimite răspunsuri.");

        auto solution = QuestionJson::solution(c, questionId);
        const bool correct = solution["correctAnswers"] == selected;
        const bool learned =
            QuestionProgress::record(c, userId, questionId, exam.category, "exam", correct, now);
        c.prepare("UPDATE exam_questions SET selected = ?, correct = ?, answered_at = ? "
                  "WHERE exam_id = ? AND question_id = ?")
            .with(selected, correct, now, examId, questionId)
            .run();

        const auto n = countsOf(c, examId);
        if (n.answered == n.questions)
            close(c, exam, now, "answered");
        else if (exam.stopsEarly && rulesOf(exam).lost(n.questions, n.wrong()))
            close(c, exam, now, "limit");

        json result = {{"correct", correct},
                       {"finished", exam.finishedAt.has_value()},
                       {"learned", learned},
                       {"correctCount", n.correct},
                       {"wrongCount", n.wrong()}};
        if (exam.reveals)
            result.update(solution);
        else
            result.update(json{{"correctAnswers", nullptr},
                               {"explanation", nullptr},
                               {"legalReference", nullptr},
                               {"video", nullptr}});
        c.prepare("UPDATE exam_questions SET reply = ? WHERE exam_id = ? AND question_id = ?")
            .with(result.dump(), examId, questionId)
            .run();
        return result;
    });
}

json ExamService::finish(std::int64_t userId, std::int64_t examId) {
    return db_.write([&](Connection& c) {
        auto exam = loadExam(c, userId, examId);
        settle(c, exam, clock_.now());
        if (!exam.finishedAt)
            close(c, exam, clock_.now(), "user");
        return examJson(c, exam);
    });
}

namespace {
// Solutions and late answers are for finished exams only, or they would give a running one away.
Exam finishedExam(Connection& c, std::int64_t userId, std::int64_t examId, std::int64_t now) {
    auto exam = loadExam(c, userId, examId);
    settle(c, exam, now);
    if (!exam.finishedAt)
        throw ApiError(409, "exam_running", "Testul nu s-a încheiat încă.");
    return exam;
}
} // namespace

json ExamService::lateAnswer(std::int64_t userId, std::int64_t examId, const json& body) {
    return db_.write([&](Connection& c) {
        const auto now = clock_.now();
        const auto exam = finishedExam(c, userId, examId, now);
        const auto questionId = examQuestion(c, examId, body);
        const auto selected = QuestionJson::letters(body);
        auto result = QuestionJson::solution(c, questionId);
        const bool correct = result["correctAnswers"] == selected;
        result["correct"] = correct;
        result["learned"] =
            QuestionProgress::record(c, userId, questionId, exam.category, "review", correct, now);
        return result;
    });
}

json ExamService::solution(std::int64_t userId, std::int64_t examId, const json& body) {
    return db_.write([&](Connection& c) {
        finishedExam(c, userId, examId, clock_.now());
        return QuestionJson::solution(c, examQuestion(c, examId, body));
    });
}

} // namespace velmora
