#include "catalog/catalog_service.h"

#include "core/api_error.h"

namespace velmora {

namespace {
nlohmann::json optInt(const Statement& s, int column) {
    return s.isNull(column) ? nlohmann::json() : nlohmann::json(s.integer(column));
}
} // namespace

CatalogService::CatalogService(Database& db)
    : db_(db) {}

nlohmann::json CatalogService::categories() {
    return db_.read([](Connection& c) {
        auto& s = c.prepare("SELECT code, name, question_count, duration_minutes, max_wrong, min_correct "
                            "FROM categories WHERE active = 1 ORDER BY position");
        auto list = nlohmann::json::array();
        while (s.step())
            list.push_back({{"code", s.text(0)},
                            {"name", s.text(1)},
                            {"questionCount", optInt(s, 2)},
                            {"durationMinutes", optInt(s, 3)},
                            {"maxWrong", optInt(s, 4)},
                            {"minCorrect", optInt(s, 5)}});
        return list;
    });
}

nlohmann::json CatalogService::chapters(const std::string& category) {
    return db_.read([&](Connection& c) {
        auto& exists = c.prepare("SELECT 1 FROM categories WHERE code = ?");
        exists.with(category);
        if (!exists.step())
            throw ApiError(404, "category_not_found", "Categoria „" + category + "” nu există.");
        auto& s = c.prepare(
            "SELECT ch.id, ch.name, ch.slug, ch.domain_id, "
            "(SELECT COUNT(*) FROM questions q JOIN question_categories qc ON qc.question_id = q.id "
            " WHERE q.chapter_id = ch.id AND qc.category_code = ?1 AND q.active = 1) "
            "FROM chapters ch JOIN chapter_categories cc ON cc.chapter_id = ch.id AND cc.category_code = ?1 "
            "ORDER BY ch.position, ch.id");
        s.bind(1, category);
        auto list = nlohmann::json::array();
        while (s.step()) {
            nlohmann::json chapter = {
                {"id", s.integer(0)}, {"name", s.text(1)}, {"questionCount", s.integer(4)}};
            chapter["slug"] = s.isNull(2) ? nlohmann::json() : nlohmann::json(s.text(2));
            chapter["domainId"] = optInt(s, 3);
            list.push_back(std::move(chapter));
        }
        return list;
    });
}

} // namespace velmora
