#include "catalog/require_category.h"

#include "core/api_error.h"

namespace velmora {

void requireCategory(Connection& c, const std::string& category) {
    auto& s = c.prepare("SELECT 1 FROM categories WHERE code = ? AND active = 1");
    s.with(category);
    const bool found = s.step();
    s.reset();
    if (!found)
        throw ApiError(404, "category_not_found", "Categoria „" + category + "” nu există.");
}

void requireChapterIn(Connection& c, std::int64_t chapterId, const std::string& category) {
    auto& s = c.prepare("SELECT 1 FROM chapter_categories WHERE chapter_id = ? AND category_code = ?");
    s.with(chapterId, category);
    const bool found = s.step();
    s.reset();
    if (!found)
        throw ApiError(404, "chapter_not_found", "Capitolul ales nu există în categoria „" + category + "”.");
}

} // namespace velmora
