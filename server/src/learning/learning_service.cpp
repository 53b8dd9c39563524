#include "learning/learning_service.h"

#include "catalog/question_store.h"
#include "catalog/require_category.h"
#include "core/api_error.h"
#include "exams/question_json.h"
#include "learning/question_progress.h"
#include "learning/served_questions.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace velmora {

using nlohmann::json;

LearningService::LearningService(Database& db, const Clock& clock)
    : db_(db)
    , clock_(clock) {}

json LearningService::next(std::int64_t userId, const std::string& category,
                           std::optional<std::int64_t> chapterId) {
    return db_.write([&](Connection& c) {
        requireCategory(c, category);
        const auto now = clock_.now();
        std::vector<std::int64_t> recent;
        auto& r = c.prepare("SELECT question_id FROM answers WHERE user_id = ? ORDER BY id DESC LIMIT ?");
        r.with(userId, comeBackAfter);
        while (r.step())
            recent.push_back(r.integer(0));

        struct Candidate {
            std::int64_t id;
            std::optional<std::int64_t> lastAnswer;
        };
        std::vector<Candidate> unlearned;
        std::int64_t total = 0;
        auto& s = c.prepare("SELECT q.id, p.streak, p.last_correct_at, p.last_answer_at FROM questions q "
                            "JOIN question_categories qc ON qc.question_id = q.id AND qc.category_code = ? "
                            "LEFT JOIN question_progress p ON p.question_id = q.id AND p.user_id = ? "
                            "WHERE q.active = 1 AND (?3 IS NULL OR q.chapter_id = ?3) ORDER BY q.id");
        s.with(category, userId, chapterId);
        while (s.step()) {
            ++total;
            if (!QuestionProgress::learned(s.isNull(1) ? 0 : s.integer(1), s.optInteger(2), now))
                unlearned.push_back({s.integer(0), s.optInteger(3)});
        }
        // Seen questions due to come back first (longest waiting first), then new ones in the bank's order;
        // a question just answered waits unless nothing else is left.
        const auto isRecent = [&](const Candidate& q) {
            return std::find(recent.begin(), recent.end(), q.id) != recent.end();
        };
        const auto rank = [&](const Candidate& q) {
            return std::make_tuple(isRecent(q), !q.lastAnswer.has_value(), q.lastAnswer.value_or(0), q.id);
        };
        const auto best =
            std::min_element(unlearned.begin(), unlearned.end(),
                             [&](const Candidate& a, const Candidate& b) { return rank(a) < rank(b); });
        json question;
        if (best != unlearned.end()) {
            ServedQuestions::serve(c, userId, "learning", {best->id});
            question = QuestionJson::question(c, best->id);
        }
        return json{{"remainingNotLearned", std::int64_t(unlearned.size())},
                    {"totalQuestions", total},
                    {"question", question}};
    });
}

json LearningService::answer(std::int64_t userId, const std::string& category, const json& body) {
    const auto questionId = QuestionJson::integer(body, "questionId");
    const auto letters = QuestionJson::letters(body);
    return db_.write([&](Connection& c) {
        requireCategory(c, category);
        if (!QuestionStore::activeIn(c, questionId, category))
            throw ApiError(404, "question_not_found", "Întrebarea nu există în această categorie.");
        return ServedQuestions::answerOnce(c, userId, "learning", questionId, letters, std::nullopt, [&] {
            auto result = QuestionJson::solution(c, questionId);
            const bool correct = result["correctAnswers"] == letters;
            result["correct"] = correct;
            result["learned"] =
                QuestionProgress::record(c, userId, questionId, category, "learning", correct, clock_.now());
            result["finished"] = false;
            return result;
        });
    });
}

} // namespace velmora
