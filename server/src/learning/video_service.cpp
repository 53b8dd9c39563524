#include "learning/video_service.h"

#include "catalog/question_store.h"
#include "catalog/require_category.h"
#include "core/api_error.h"
#include "exams/question_json.h"
#include "learning/learning_store.h"
#include "learning/question_progress.h"
#include "learning/served_questions.h"

#include <vector>

namespace velmora {

using nlohmann::json;

namespace {

// Active questions of the category with at least one video, of one chapter or of all.
std::vector<std::int64_t> videoQuestions(Connection& c, const std::string& category,
                                         std::optional<std::int64_t> chapterId,
                                         std::optional<std::int64_t> questionId = std::nullopt) {
    requireCategory(c, category);
    if (chapterId)
        requireChapterIn(c, *chapterId, category);
    return QuestionStore::withVideo(c, category, chapterId, questionId);
}

} // namespace

VideoService::VideoService(Database& db, const Clock& clock)
    : db_(db)
    , clock_(clock) {}

json VideoService::chapters(const std::string& category) {
    return db_.read([&](Connection& c) {
        requireCategory(c, category);
        auto list = json::array();
        for (const auto& ch : QuestionStore::videoChapters(c, category))
            list.push_back({{"id", ch.id}, {"name", ch.name}, {"count", ch.questions}});
        return list;
    });
}

json VideoService::learn(const std::string& category, std::int64_t chapterId) {
    return db_.read([&](Connection& c) {
        auto list = json::array();
        for (auto id : videoQuestions(c, category, chapterId)) {
            json item = {{"question", QuestionJson::question(c, id)}};
            item.update(QuestionJson::solution(c, id));
            list.push_back(std::move(item));
        }
        return list;
    });
}

json VideoService::questions(std::int64_t userId, const std::string& category, std::int64_t chapterId) {
    return db_.write([&](Connection& c) {
        const auto ids = videoQuestions(c, category, chapterId);
        LearningStore::serve(c, userId, "video", ids);
        auto list = json::array();
        for (auto id : ids)
            list.push_back(QuestionJson::question(c, id));
        return list;
    });
}

json VideoService::answer(std::int64_t userId, const std::string& category, const json& body) {
    const auto questionId = QuestionJson::integer(body, "questionId");
    const auto letters = QuestionJson::letters(body);
    return db_.write([&](Connection& c) {
        if (videoQuestions(c, category, std::nullopt, questionId).empty())
            throw ApiError(404, "question_not_found", "Întrebarea nu are video în această categorie.");
        return ServedQuestions::answerOnce(c, userId, "video", questionId, letters, std::nullopt, [&] {
            auto result = QuestionJson::solution(c, questionId);
            const bool correct = result["correctAnswers"] == letters;
            result["correct"] = correct;
            result["learned"] =
                QuestionProgress::record(c, userId, questionId, category, "video", correct, clock_.now());
            return result;
        });
    });
}

} // namespace velmora
