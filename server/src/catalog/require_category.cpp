#include "catalog/require_category.h"

#include "core/api_error.h"

namespace velmora {

Category requireCategory(Connection& c, const std::string& category) {
    auto found = CatalogStore::category(c, category);
    if (!found || !found->active)
        throw ApiError(404, "category_not_found", "Categoria „" + category + "” nu există.");
    return *found;
}

void requireChapterIn(Connection& c, std::int64_t chapterId, const std::string& category) {
    if (!CatalogStore::chapterIn(c, chapterId, category))
        throw ApiError(404, "chapter_not_found", "Capitolul ales nu există în categoria „" + category + "”.");
}

} // namespace velmora
