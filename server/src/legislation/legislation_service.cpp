#include "legislation/legislation_service.h"

#include "catalog/catalog_store.h"
#include "catalog/question_store.h"
#include "catalog/require_category.h"
#include "core/api_error.h"

#include <algorithm>

namespace velmora {

namespace {
using nlohmann::json;

json link(const LawChapter& chapter) {
    return {{"eticheta", chapter.label}, {"slug", chapter.slug}};
}

// Whether any of the exam chapters has a question explained by video.
bool withVideo(const std::vector<std::int64_t>& examChapters, const std::set<std::int64_t>& withVideo) {
    return std::any_of(examChapters.begin(), examChapters.end(),
                       [&](std::int64_t id) { return withVideo.count(id) > 0; });
}
} // namespace

LegislationService::LegislationService(Database& db, const LegislationStore& store)
    : db_(db)
    , store_(store) {}

json LegislationService::laws() const {
    const auto videos = db_.read([](Connection& c) { return QuestionStore::chaptersWithVideo(c); });
    auto list = json::array();
    for (const auto& law : store_.laws()) {
        auto chapters = json::array();
        for (const auto& ch : law.chapters)
            chapters.push_back({{"eticheta", ch.label},
                                {"titlu", ch.title},
                                {"articole", ch.articles},
                                {"cuGrile", !ch.examChapters.empty()},
                                {"cuVideo", withVideo(ch.examChapters, videos)},
                                {"slug", ch.slug}});
        list.push_back({{"cod", law.code},
                        {"nume", law.name},
                        {"titlu", law.title},
                        {"consolidare", law.consolidated},
                        {"capitole", std::move(chapters)}});
    }
    return list;
}

json LegislationService::pages() const {
    const auto videos = db_.read([](Connection& c) { return QuestionStore::chaptersWithVideo(c); });
    auto list = json::array();
    for (const auto& page : store_.pages())
        list.push_back({{"cod", page.code},
                        {"titlu", page.title},
                        {"descriere", page.description},
                        {"cuGrile", !page.examChapters.empty()},
                        {"cuVideo", withVideo(page.examChapters, videos)}});
    return list;
}

json LegislationService::chapter(const std::string& lawCode, const std::string& slug,
                                 const std::string& category) const {
    const Law* law = store_.law(lawCode);
    if (!law)
        throw ApiError(404, "law_not_found", "Legea cerută nu există.");
    const auto it = std::find_if(law->chapters.begin(), law->chapters.end(),
                                 [&](const LawChapter& ch) { return ch.slug == slug; });
    if (it == law->chapters.end())
        throw ApiError(404, "law_chapter_not_found", "Capitolul cerut nu există în " + law->name + ".");
    const auto examen = questionSets(it->examChapters, category);
    return {{"nume", law->name},
            {"eticheta", it->label},
            {"titlu", it->title},
            {"articole", it->articles},
            {"consolidare", law->consolidated},
            {"examen", examen},
            {"blocuri", it->blocks},
            {"anterior", it == law->chapters.begin() ? json() : link(*(it - 1))},
            {"urmator", it + 1 == law->chapters.end() ? json() : link(*(it + 1))}};
}

json LegislationService::page(const std::string& code, const std::string& category) const {
    const ThematicPage* page = store_.page(code);
    if (!page)
        throw ApiError(404, "page_not_found", "Pagina cerută nu există.");
    const auto examen = questionSets(page->examChapters, category);
    return {{"titlu", page->title}, {"intro", page->intro}, {"examen", examen}, {"blocuri", page->blocks}};
}

json LegislationService::questionSets(const std::vector<std::int64_t>& chapters,
                                      const std::string& category) const {
    return db_.read([&](Connection& c) {
        requireCategory(c, category);
        const auto inCategory = CatalogStore::chapters(c, category);
        auto sets = json::array();
        // Chapters the category does not study, or without questions in it, have no set to offer.
        for (const auto id : chapters) {
            const auto ch = std::find_if(inCategory.begin(), inCategory.end(),
                                         [&](const CategoryChapter& x) { return x.id == id; });
            if (ch != inCategory.end() && ch->questionCount > 0)
                sets.push_back({{"name", ch->name}, {"questionCount", ch->questionCount}, {"chapterId", id}});
        }
        return sets;
    });
}

} // namespace velmora
