#include "exams/exam_service.h"

#include "catalog/require_category.h"
#include "core/api_error.h"
#include "core/iso_time.h"
#include "core/romanian_count.h"
#include "exams/exam_composer.h"
#include "exams/exam_rules.h"
#include "exams/exam_store.h"
#include "exams/question_json.h"
#include "http/json_body.h"
#include "learning/question_progress.h"

#include <algorithm>
#include <map>

namespace velmora {

using nlohmann::json;

namespace {

constexpr std::int64_t day = 24 * 3600;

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

ExamRecord loadExam(Connection& c, std::int64_t userId, std::int64_t examId) {
    auto exam = ExamStore::find(c, userId, examId);
    if (!exam)
        throw ApiError::notFound("Testul nu există.");
    return *exam;
}

// The pass rule the exam is judged by; none for modes without a verdict.
ExamRules rulesOf(const ExamRecord& e) {
    return e.passRule ? ExamRules{e.maxWrong, e.minCorrect} : ExamRules{};
}

void close(Connection& c, ExamRecord& e, std::int64_t at, const char* reason) {
    const auto n = ExamStore::counts(c, e.id);
    if (const auto passed = rulesOf(e).passed(n.questions, n.correct))
        e.passed = *passed;
    e.finishedAt = at;
    e.finishReason = reason;
    ExamStore::close(c, e.id, at, reason, e.passed);
}

// An exam whose time ran out ends at its deadline, whenever it is next touched.
void settle(Connection& c, ExamRecord& e, std::int64_t now) {
    if (!e.finishedAt && e.deadlineAt && now > *e.deadlineAt)
        close(c, e, *e.deadlineAt, "time");
}

ApiError notInExam() {
    return ApiError(404, "question_not_in_exam", "Întrebarea nu face parte din acest test.");
}

std::int64_t examQuestion(Connection& c, std::int64_t examId, const json& body) {
    const auto questionId = QuestionJson::integer(body, "questionId");
    if (!ExamStore::contains(c, examId, questionId))
        throw notInExam();
    return questionId;
}

// An answer to an exam question checked against the exam as it was read; `reply` is set for a re-send
// of an answer already stored.
struct JudgedAnswer {
    ExamRecord exam;
    std::int64_t questionId = 0;
    std::string selected;
    bool correct = false;
    json solution;
    std::optional<json> reply;
};

JudgedAnswer judgeAnswer(Connection& c, std::int64_t userId, std::int64_t examId, const json& body,
                         std::int64_t now) {
    JudgedAnswer a;
    a.exam = loadExam(c, userId, examId);
    a.questionId = QuestionJson::integer(body, "questionId");
    const auto given = ExamStore::given(c, examId, a.questionId);
    if (!given)
        throw notInExam();
    a.selected = QuestionJson::letters(body);
    if (given->selected) {
        // A re-sent request whose reply was lost gets the first verdict again.
        if (*given->selected == a.selected && given->reply) {
            a.reply = json::parse(*given->reply);
            return a;
        }
        throw ApiError(409, "already_answered", "Ai răspuns deja la această întrebare.");
    }
    // Past the deadline the exam ends at it, once next read or written (settle).
    if (a.exam.finishedAt ? a.exam.finishReason == "time" : a.exam.deadlineAt && now > *a.exam.deadlineAt)
        throw ApiError(409, "time_up", "Timpul pentru acest test a expirat.");
    if (a.exam.finishedAt)
        throw ApiError(409, "exam_finished", "Testul s-a terminat; nu mai poți trimite răspunsuri.");
    a.solution = QuestionJson::solution(c, a.questionId);
    a.correct = a.solution["correctAnswers"] == a.selected;
    return a;
}

// The answer is stored and `n` counts it: its progress, the exam's end and the reply.
json concludeAnswer(Connection& c, std::int64_t userId, JudgedAnswer& a, const ExamCounts& n,
                    std::int64_t now) {
    auto& exam = a.exam;
    const bool learned =
        QuestionProgress::record(c, userId, a.questionId, exam.category, "exam", a.correct, now);
    if (n.answered == n.questions)
        close(c, exam, now, "answered");
    else if (exam.stopsEarly && rulesOf(exam).lost(n.questions, n.wrong()))
        close(c, exam, now, "limit");

    json result = {{"correct", a.correct},
                   {"finished", exam.finishedAt.has_value()},
                   {"learned", learned},
                   {"correctCount", n.correct},
                   {"wrongCount", n.wrong()}};
    if (exam.reveals)
        result.update(a.solution);
    else
        result.update(json{{"correctAnswers", nullptr},
                           {"explanation", nullptr},
                           {"legalReference", nullptr},
                           {"video", nullptr}});
    ExamStore::keepReply(c, exam.id, a.questionId, result.dump());
    return result;
}

// `dailyDone`: the user finished a daily test on the day this exam ended, so it is not offered again.
json recommendationsFor(const ExamRecord& e, const ExamCounts& n, const json& mistakes, bool dailyDone) {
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
    else if (!dailyDone)
        list.push_back(
            {{"mode", "zilnic"}, {"message", "Fă testul zilei: întrebări amestecate, compuse pentru tine."}});
    else if (e.mode == "simulare")
        list.push_back(
            {{"mode", "simulare"}, {"message", "Mai fă o simulare, ca să vezi cât ai progresat."}});
    else
        list.push_back(
            {{"mode", "simulare"}, {"message", "Fă o simulare, ca la examen, ca să vezi unde ești."}});
    return list;
}

json examJson(Connection& c, const ExamRecord& e) {
    const auto n = ExamStore::counts(c, e.id);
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
    auto questions = json::array();
    for (const auto& row : ExamStore::answers(c, e.id)) {
        json item = {{"question", QuestionJson::question(c, row.questionId)}};
        if (row.selected) {
            item["selected"] = *row.selected;
            item["correct"] = row.correct;
        }
        if (e.finishedAt || (e.reveals && row.selected))
            item.update(QuestionJson::solution(c, row.questionId));
        questions.push_back(std::move(item));
    }
    exam["questions"] = std::move(questions);
    const auto mistakes =
        e.finishedAt ? QuestionJson::mistakesByChapter(c, ExamStore::wrongQuestions(c, e.id)) : json::array();
    exam["recommendations"] =
        e.finishedAt ? recommendationsFor(e, n, mistakes,
                                          ExamStore::finishedOnDay(c, e.id, "zilnic", *e.finishedAt / day))
                     : json::array();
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

    const auto now = clock_.now();
    if (mode == "capcane")
        db_.write([&](Connection& c) { ExamComposer::refreshStatistics(c, now); });
    // Composed on a read connection: the writer only stores the exam.
    const auto& r = rules->second;
    std::vector<std::int64_t> ids;
    const auto exam = db_.read([&](Connection& c) {
        const auto offered = requireCategory(c, category);
        const auto duration = offered.durationMinutes;
        const ExamRules categoryRules{offered.maxWrong, offered.minCorrect};
        if (chapterId)
            requireChapterIn(c, *chapterId, category);

        const int count = int(offered.questionCount.value_or(defaultQuestionCount));
        ids = ExamComposer(c, userId, category, now).compose(mode, chapterId, count);
        if (ids.empty()) {
            const auto text = emptyTest.find(mode);
            throw ApiError(409, "empty_test",
                           text != emptyTest.end() ? text->second
                                                   : "Nu sunt întrebări pentru acest test acum.");
        }
        const bool timed = r.timed && duration.has_value();
        const bool passRule = r.passRule && categoryRules.any();
        return NewExam{userId,
                       category,
                       mode,
                       chapterId,
                       categoryRules.maxWrong,
                       categoryRules.minCorrect,
                       passRule,
                       r.stopsEarly && passRule,
                       r.reveals,
                       now,
                       timed ? std::optional<std::int64_t>(now + *duration * 60) : std::nullopt};
    });
    const auto examId = db_.write([&](Connection& c) { return ExamStore::create(c, exam, ids); });
    return db_.read([&](Connection& c) { return examJson(c, loadExam(c, userId, examId)); });
}

json ExamService::get(std::int64_t userId, std::int64_t examId) {
    return db_.write([&](Connection& c) {
        auto exam = loadExam(c, userId, examId);
        settle(c, exam, clock_.now());
        return examJson(c, exam);
    });
}

json ExamService::answer(std::int64_t userId, std::int64_t examId, const json& body) {
    const auto now = clock_.now();
    // Judged on a read connection; the writer only stores the answer, unless another request answered the
    // question or ended the exam since, which the conditional store tells.
    auto judged = db_.read([&](Connection& c) { return judgeAnswer(c, userId, examId, body, now); });
    if (judged.reply)
        return *judged.reply;
    return db_.write([&](Connection& c) {
        auto n = ExamStore::recordAnswer(c, examId, judged.questionId, judged.selected, judged.correct, now);
        if (!n) {
            judged = judgeAnswer(c, userId, examId, body, now);
            if (judged.reply)
                return *judged.reply;
            n = ExamStore::recordAnswer(c, examId, judged.questionId, judged.selected, judged.correct, now);
        }
        return concludeAnswer(c, userId, judged, n.value(), now);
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
ExamRecord finishedExam(Connection& c, std::int64_t userId, std::int64_t examId, std::int64_t now) {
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
        // A client whose connection closed before the reply sends the same answer again: it counts once.
        if (const auto kept = ExamStore::lateReply(c, examId, questionId, selected))
            return json::parse(*kept);
        auto result = QuestionJson::solution(c, questionId);
        const bool correct = result["correctAnswers"] == selected;
        result["correct"] = correct;
        result["learned"] =
            QuestionProgress::record(c, userId, questionId, exam.category, "review", correct, now);
        ExamStore::keepLateReply(c, examId, questionId, selected, result.dump());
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
