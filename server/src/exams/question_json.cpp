#include "exams/question_json.h"

#include "catalog/question_store.h"
#include "core/api_error.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace velmora {

using nlohmann::json;

namespace {
json optionalText(const std::optional<std::string>& value) {
    return value ? json(*value) : json();
}
} // namespace

json QuestionJson::question(Connection& c, std::int64_t questionId) {
    const auto q = QuestionStore::question(c, questionId);
    return {{"id", questionId},
            {"text", q.text},
            {"imageUrl", optionalText(q.image)},
            {"options", {{"A", q.optionA}, {"B", q.optionB}, {"C", q.optionC}}}};
}

json QuestionJson::solution(Connection& c, std::int64_t questionId) {
    const auto s = QuestionStore::solution(c, questionId);
    return {{"correctAnswers", s.correctAnswers},
            {"explanation", optionalText(s.explanation)},
            {"legalReference", optionalText(s.legalReference)},
            {"video", s.videos}};
}

std::string QuestionJson::letters(const json& body) {
    const auto it = body.find("selected");
    std::string value = it != body.end() && it->is_string() ? it->get<std::string>() : "";
    std::sort(value.begin(), value.end());
    const bool valid = !value.empty() && value.size() <= 3 &&
                       std::all_of(value.begin(), value.end(), [](char c) { return c >= 'A' && c <= 'C'; }) &&
                       std::adjacent_find(value.begin(), value.end()) == value.end();
    if (!valid)
        throw ApiError(400, "invalid_field", "Alege una, două sau trei dintre variantele A, B și C.");
    return value;
}

std::int64_t QuestionJson::integer(const json& body, const char* key) {
    const auto it = body.find(key);
    if (it == body.end() || !it->is_number_integer())
        throw ApiError(400, "invalid_field",
                       std::string("Câmpul „") + key + "” lipsește sau are o valoare nevalidă.");
    return it->get<std::int64_t>();
}

json QuestionJson::mistakesByChapter(Connection& c, const std::vector<std::int64_t>& wrongQuestions) {
    struct Chapter {
        std::int64_t position = 0;
        std::string name;
        std::int64_t wrong = 0;
    };
    std::map<std::int64_t, Chapter> chapters;
    for (auto id : wrongQuestions) {
        if (const auto of = QuestionStore::chapterOf(c, id)) {
            auto& chapter = chapters[of->id];
            chapter.position = of->position;
            chapter.name = of->name;
            ++chapter.wrong;
        }
    }
    std::vector<std::pair<std::int64_t, Chapter>> sorted(chapters.begin(), chapters.end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
        return std::tie(b.second.wrong, a.second.position) < std::tie(a.second.wrong, b.second.position);
    });
    auto list = json::array();
    for (const auto& [id, chapter] : sorted)
        list.push_back({{"chapterId", id}, {"chapterName", chapter.name}, {"wrong", chapter.wrong}});
    return list;
}

} // namespace velmora
