#include "catalog/catalog_service.h"

#include "catalog/catalog_store.h"
#include "core/api_error.h"

namespace velmora {

namespace {
nlohmann::json optional(const std::optional<std::int64_t>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json();
}
} // namespace

CatalogService::CatalogService(Database& db)
    : db_(db) {}

nlohmann::json CatalogService::categories() {
    return db_.read([](Connection& c) {
        auto list = nlohmann::json::array();
        for (const auto& category : CatalogStore::categories(c))
            list.push_back({{"code", category.code},
                            {"name", category.name},
                            {"questionCount", optional(category.questionCount)},
                            {"durationMinutes", optional(category.durationMinutes)},
                            {"maxWrong", optional(category.maxWrong)},
                            {"minCorrect", optional(category.minCorrect)}});
        return list;
    });
}

nlohmann::json CatalogService::chapters(const std::string& category) {
    return db_.read([&](Connection& c) {
        if (!CatalogStore::category(c, category))
            throw ApiError(404, "category_not_found", "Categoria „" + category + "” nu există.");
        auto list = nlohmann::json::array();
        for (const auto& ch : CatalogStore::chapters(c, category)) {
            nlohmann::json chapter = {{"id", ch.id}, {"name", ch.name}, {"questionCount", ch.questionCount}};
            chapter["slug"] = ch.slug ? nlohmann::json(*ch.slug) : nlohmann::json();
            chapter["domainId"] = optional(ch.domainId);
            list.push_back(std::move(chapter));
        }
        return list;
    });
}

} // namespace velmora
