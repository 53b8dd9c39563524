#include "learning/video_service.h"

#include "catalog/require_category.h"
#include "core/api_error.h"
#include "exams/question_json.h"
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
    auto& s =
        c.prepare("SELECT q.id FROM questions q "
                  "JOIN question_categories qc ON qc.question_id = q.id AND qc.category_code = ?1 "
                  "WHERE q.active = 1 AND (?2 IS NULL OR q.chapter_id = ?2) AND (?3 IS NULL OR q.id = ?3) "
                  "AND EXISTS (SELECT 1 FROM question_videos v WHERE v.question_id = q.id "
                  " AND trim(v.video) <> '') ORDER BY q.id");
    s.with(category, chapterId, questionId);
    std::vector<std::int64_t> ids;
    while (s.step())
        ids.push_back(s.integer(0));
    return ids;
}

} // namespace

VideoService::VideoService(Database& db, const Clock& clock)
    : db_(db)
    , clock_(clock) {}

json VideoService::chapters(const std::string& category) {
    return db_.read([&](Connection& c) {
        requireCategory(c, category);
        auto& s = c.prepare("SELECT ch.id, ch.name, COUNT(*) FROM questions q "
                            "JOIN question_categories qc ON qc.question_id = q.id AND qc.category_code = ? "
                            "JOIN chapters ch ON ch.id = q.chapter_id "
                            "WHERE q.active = 1 AND EXISTS (SELECT 1 FROM question_videos v "
                            " WHERE v.question_id = q.id AND trim(v.video) <> '') "
                            "GROUP BY ch.id ORDER BY ch.position, ch.id");
        s.with(category);
        auto list = json::array();
        while (s.step())
            list.push_back({{"id", s.integer(0)}, {"name", s.text(1)}, {"count", s.integer(2)}});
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
        ServedQuestions::serve(c, userId, "video", ids);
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
