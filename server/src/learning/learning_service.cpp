#include "learning/learning_service.h"

#include "catalog/question_store.h"
#include "catalog/require_category.h"
#include "core/api_error.h"
#include "exams/question_json.h"
#include "learning/learning_store.h"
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
        const auto recent = LearningStore::lastAnswered(c, userId, comeBackAfter);

        struct Candidate {
            std::int64_t id;
            std::optional<std::int64_t> lastAnswer;
        };
        std::vector<Candidate> unlearned;
        std::int64_t total = 0;
        for (const auto& q : LearningStore::activeQuestions(c, userId, category, chapterId)) {
            ++total;
            if (!q.progress)
                unlearned.push_back({q.id, std::nullopt});
            else if (!QuestionProgress::learned(q.progress->streak, q.progress->lastCorrectAt, now))
                unlearned.push_back({q.id, q.progress->lastAnswerAt});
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
            LearningStore::serve(c, userId, "learning", {best->id});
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
