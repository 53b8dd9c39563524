#include "catalog/catalog_store.h"

namespace velmora {

namespace {

constexpr const char* categoryColumns =
    "SELECT code, name, question_count, duration_minutes, max_wrong, min_correct, active FROM categories ";

Category categoryOf(const Statement& s) {
    return {s.text(0),       s.text(1),       s.optInteger(2),  s.optInteger(3),
            s.optInteger(4), s.optInteger(5), s.integer(6) != 0};
}

} // namespace

std::vector<Category> CatalogStore::categories(Connection& c) {
    auto& s = c.prepare(std::string(categoryColumns) + "WHERE active = 1 ORDER BY position");
    std::vector<Category> list;
    while (s.step())
        list.push_back(categoryOf(s));
    return list;
}

std::optional<Category> CatalogStore::category(Connection& c, const std::string& code) {
    auto& s = c.prepare(std::string(categoryColumns) + "WHERE code = ?");
    s.with(code);
    std::optional<Category> found;
    if (s.step())
        found = categoryOf(s);
    s.reset();
    return found;
}

std::vector<CategoryChapter> CatalogStore::chapters(Connection& c, const std::string& category) {
    auto& s = c.prepare(
        "SELECT ch.id, ch.name, ch.slug, ch.domain_id, "
        "(SELECT COUNT(*) FROM questions q JOIN question_categories qc ON qc.question_id = q.id "
        " WHERE q.chapter_id = ch.id AND qc.category_code = ?1 AND q.active = 1) "
        "FROM chapters ch JOIN chapter_categories cc ON cc.chapter_id = ch.id AND cc.category_code = ?1 "
        "WHERE ch.unsorted = 0 ORDER BY ch.position, ch.id");
    s.bind(1, category);
    std::vector<CategoryChapter> list;
    while (s.step())
        list.push_back({s.integer(0), s.text(1), s.optText(2), s.optInteger(3), s.integer(4)});
    return list;
}

bool CatalogStore::chapterIn(Connection& c, std::int64_t chapterId, const std::string& category) {
    auto& s = c.prepare("SELECT 1 FROM chapter_categories WHERE chapter_id = ? AND category_code = ?");
    s.with(chapterId, category);
    const bool found = s.step();
    s.reset();
    return found;
}

bool CatalogStore::domainExists(Connection& c, std::int64_t domainId) {
    auto& s = c.prepare("SELECT 1 FROM domains WHERE id = ?");
    s.with(domainId);
    const bool found = s.step();
    s.reset();
    return found;
}

std::vector<Domain> CatalogStore::domains(Connection& c, const std::string& category) {
    auto& s = c.prepare("SELECT DISTINCT d.id, d.name FROM domains d "
                        "JOIN chapters ch ON ch.domain_id = d.id AND ch.unsorted = 0 "
                        "JOIN chapter_categories cc ON cc.chapter_id = ch.id AND cc.category_code = ? "
                        "ORDER BY d.position, d.id");
    s.with(category);
    std::vector<Domain> list;
    while (s.step())
        list.push_back({s.integer(0), s.text(1)});
    return list;
}

std::vector<std::string> CatalogStore::chapterNames(Connection& c, const std::string& category,
                                                    std::int64_t domainId) {
    auto& s = c.prepare("SELECT ch.name FROM chapters ch JOIN chapter_categories cc ON cc.chapter_id = ch.id "
                        "AND cc.category_code = ? WHERE ch.domain_id = ? AND ch.unsorted = 0 "
                        "ORDER BY ch.position, ch.id");
    s.with(category, domainId);
    std::vector<std::string> names;
    while (s.step())
        names.push_back(s.text(0));
    return names;
}

std::map<std::int64_t, double> CatalogStore::weights(Connection& c, const std::string& category) {
    auto& s =
        c.prepare("SELECT chapter_id, weight FROM category_weights WHERE category_code = ? AND weight > 0");
    s.with(category);
    std::map<std::int64_t, double> weights;
    while (s.step())
        weights[s.integer(0)] = s.real(1);
    return weights;
}

} // namespace velmora
