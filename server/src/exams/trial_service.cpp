#include "exams/trial_service.h"

#include "catalog/require_category.h"
#include "core/api_error.h"
#include "core/tokens.h"
#include "exams/exam_composer.h"
#include "exams/exam_rules.h"
#include "exams/question_json.h"
#include "exams/trial_store.h"
#include "http/json_body.h"
#include "learning/question_progress.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace velmora {

using nlohmann::json;

namespace {

struct Rules {
    std::optional<std::int64_t> questionCount;
    std::optional<std::int64_t> durationMinutes;
    ExamRules pass;

    bool known() const { return questionCount && durationMinutes && pass.any(); }
};

struct Trial {
    std::string tokenHash;
    TrialSession session;
    Rules rules;
};

Rules rulesOf(Connection& c, const std::string& category) {
    const auto offered = requireCategory(c, category);
    return {offered.questionCount, offered.durationMinutes, {offered.maxWrong, offered.minCorrect}};
}

// Unknown and expired tokens read the same, so a token cannot be probed.
Trial trialOf(Connection& c, const json& body, std::int64_t now) {
    const auto hash = Tokens::hash(JsonBody::text(body, "trialToken").value_or(""));
    const auto session = TrialStore::session(c, hash, now);
    if (!session)
        throw ApiError(410, "trial_expired", "Testul gratuit a expirat. Începe din nou testul zilei.");
    return {hash, *session, rulesOf(c, session->category)};
}

std::int64_t questionOf(Connection& c, const Trial& t, const json& body) {
    const auto id = QuestionJson::integer(body, "questionId");
    const auto test = TrialStore::test(c, t.session.category, t.session.day);
    if (std::find(test.begin(), test.end(), id) == test.end())
        throw ApiError(404, "question_not_in_exam", "Întrebarea nu face parte din acest test.");
    return id;
}

bool judge(Connection& c, const Trial& t, std::int64_t questionId, const std::string& letters) {
    const bool correct = QuestionJson::solution(c, questionId)["correctAnswers"] == letters;
    TrialStore::recordAnswer(c, t.tokenHash, questionId, letters, correct);
    return correct;
}

} // namespace

TrialService::TrialService(Database& db, const Clock& clock)
    : db_(db)
    , clock_(clock) {}

json TrialService::start(const json& body) {
    const auto category = JsonBody::requireText(body, "category");
    return db_.write([&](Connection& c) {
        const auto now = clock_.now();
        const auto day = now / QuestionProgress::day;
        const auto rules = rulesOf(c, category);
        TrialStore::removeExpired(c, now);
        auto ids = TrialStore::test(c, category, day);
        if (ids.empty()) {
            // The first guest of the day fixes the test everyone gets that day.
            const int count = rules.known() ? int(*rules.questionCount) : shortTest;
            ids = ExamComposer(c, 0, category, now).compose("simulare", std::nullopt, count);
            if (ids.empty())
                throw ApiError(409, "empty_test", "Nu sunt întrebări pentru această categorie.");
            TrialStore::fixTest(c, category, day, ids);
        }
        const auto minutes = rules.durationMinutes.value_or(defaultMinutes);
        const auto token = Tokens::random();
        TrialStore::open(c, Tokens::hash(token), category, day, now + minutes * 60,
                         now + minutes * 60 + finishGrace);
        json trial = {{"trialToken", token}, {"category", category}, {"durationMinutes", minutes}};
        if (rules.known()) {
            if (rules.pass.maxWrong)
                trial["maxWrong"] = *rules.pass.maxWrong;
            if (rules.pass.minCorrect)
                trial["minCorrect"] = *rules.pass.minCorrect;
        }
        auto questions = json::array();
        for (auto id : ids)
            questions.push_back(QuestionJson::question(c, id));
        trial["questions"] = std::move(questions);
        return trial;
    });
}

json TrialService::answer(const json& body) {
    return db_.write([&](Connection& c) {
        const auto now = clock_.now();
        const auto trial = trialOf(c, body, now);
        const auto questionId = questionOf(c, trial, body);
        const auto letters = QuestionJson::letters(body);
        if (const auto given = TrialStore::answer(c, trial.tokenHash, questionId)) {
            if (given->selected == letters)
                return json{{"correct", given->correct}};
            throw ApiError(409, "already_answered", "Ai răspuns deja la această întrebare.");
        }
        if (trial.session.finished)
            throw ApiError(409, "exam_finished", "Testul s-a terminat; nu mai poți trimite răspunsuri.");
        if (now > trial.session.deadlineAt)
            throw ApiError(409, "time_up", "Timpul pentru acest test a expirat.");
        return json{{"correct", judge(c, trial, questionId, letters)}};
    });
}

json TrialService::reveal(const json& body) {
    return db_.read([&](Connection& c) {
        const auto trial = trialOf(c, body, clock_.now());
        const auto questionId = questionOf(c, trial, body);
        // Only the short test shows answers on the way; a full test keeps them for the end.
        if (trial.rules.known() && !trial.session.finished)
            throw ApiError(409, "reveal_not_allowed", "Răspunsurile corecte se văd la sfârșitul testului.");
        return QuestionJson::solution(c, questionId);
    });
}

json TrialService::finish(const json& body) {
    const auto answers = body.find("answers");
    if (answers != body.end() && !answers->is_null() && !answers->is_object())
        throw ApiError(400, "invalid_field", "Câmpul „answers” lipsește sau are o valoare nevalidă.");
    return db_.write([&](Connection& c) {
        const auto now = clock_.now();
        const auto trial = trialOf(c, body, now);
        const auto test = TrialStore::test(c, trial.session.category, trial.session.day);
        // Answers whose own request was lost still count while the time lasts.
        if (!trial.session.finished && now <= trial.session.deadlineAt && answers != body.end() &&
            answers->is_object()) {
            for (const auto& [key, value] : answers->items()) {
                const auto id = std::strtoll(key.c_str(), nullptr, 10);
                if (std::find(test.begin(), test.end(), id) == test.end() ||
                    TrialStore::answer(c, trial.tokenHash, id))
                    continue;
                judge(c, trial, id, QuestionJson::letters(json{{"selected", value}}));
            }
        }
        TrialStore::finish(c, trial.tokenHash, now);

        std::int64_t correct = 0, answered = 0;
        std::vector<std::int64_t> wrong;
        auto questions = json::array();
        for (auto id : test) {
            json item = {{"question", QuestionJson::question(c, id)}};
            if (const auto given = TrialStore::answer(c, trial.tokenHash, id)) {
                item["selected"] = given->selected;
                item["correct"] = given->correct;
                ++answered;
                if (given->correct)
                    ++correct;
                else
                    wrong.push_back(id);
            }
            item.update(QuestionJson::solution(c, id));
            questions.push_back(std::move(item));
        }
        const auto n = std::int64_t(test.size());
        json result = {{"category", trial.session.category},
                       {"mode", "simulare"},
                       {"questionCount", n},
                       {"correctCount", correct},
                       {"wrongCount", answered - correct},
                       {"answeredCount", answered},
                       {"revealsAnswers", false},
                       {"questions", std::move(questions)},
                       {"recommendations", json::array()},
                       {"mistakesByChapter", QuestionJson::mistakesByChapter(c, wrong)}};
        if (trial.rules.known()) {
            result["passed"] = *trial.rules.pass.passed(n, correct);
            if (trial.rules.pass.maxWrong)
                result["maxWrong"] = *trial.rules.pass.maxWrong;
        }
        return result;
    });
}

} // namespace velmora
