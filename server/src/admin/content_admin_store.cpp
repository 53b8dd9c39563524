/*
 * Holds the SQL for chapters, tags, categories and chapter weights, and turns rows into plain
 * structs. It opens no transaction and checks no rules: callers pass a Connection and are expected
 * to have validated names, ids and limits. Single-row lookups reset their statement after the
 * first step, while list reads step until the rows run out.
 */
#include "admin/content_admin_store.h"

namespace velmora {

namespace {
// The column order is a contract with chapterOf(), which reads by index. The trailing space lets
// callers append WHERE or ORDER BY directly.
constexpr const char* chapterColumns =
    "SELECT ch.id, ch.code, ch.name, ch.description, ch.legal_reference, "
    "(SELECT COUNT(*) FROM questions q WHERE q.chapter_id = ch.id), ch.unsorted FROM chapters ch ";

// Index 5 is the counted number of questions and index 6 the unsorted flag, stored as an integer;
// a column added to the SELECT in the middle would shift them.
AdminChapter chapterOf(const Statement& s) {
    return {s.integer(0), s.optText(1), s.text(2),        s.optText(3),
            s.optText(4), s.integer(5), s.integer(6) != 0};
}

constexpr const char* tagColumns =
    "SELECT t.id, t.code, t.name, "
    "(SELECT COUNT(*) FROM question_tags qt WHERE qt.tag_id = t.id) FROM tags t ";

AdminTag tagOf(const Statement& s) {
    return {s.integer(0), s.text(1), s.text(2), s.integer(3)};
}
} // namespace

std::vector<AdminChapter> ContentAdminStore::chapters(Connection& c) {
    // Sorting by the flag first puts the unsorted chapter after all others, whatever its position;
    // the id settles equal positions, so the order is stable.
    auto& s = c.prepare(std::string(chapterColumns) + "ORDER BY ch.unsorted, ch.position, ch.id");
    std::vector<AdminChapter> list;
    while (s.step())
        list.push_back(chapterOf(s));
    return list;
}

std::optional<AdminChapter> ContentAdminStore::chapter(Connection& c, std::int64_t id) {
    auto& s = c.prepare(std::string(chapterColumns) + "WHERE ch.id = ?");
    s.with(id);
    std::optional<AdminChapter> found;
    if (s.step())
        found = chapterOf(s);
    // The lookup stops at its row without stepping to the end. In SQLite a SELECT left like that
    // keeps its read open, so it is reset once the values have been copied out.
    s.reset();
    return found;
}

std::int64_t ContentAdminStore::unsortedChapter(Connection& c) {
    auto& s = c.prepare("SELECT id FROM chapters WHERE unsorted = 1");
    s.step();
    const auto id = s.integer(0);
    s.reset();
    return id;
}

std::int64_t ContentAdminStore::addChapter(Connection& c, const ChapterFields& f) {
    // The number ?1 appears twice, so the code also becomes the slug. The new chapter goes to the
    // end: after positions 1 to 7 it gets 8, and in an empty table COALESCE makes it 1.
    c.prepare("INSERT INTO chapters (code, name, slug, description, legal_reference, position) "
              "VALUES (?1, ?2, ?1, ?3, ?4, (SELECT COALESCE(MAX(position), 0) + 1 FROM chapters))")
        .with(f.code, f.name, f.description, f.legalReference)
        .run();
    // Must be read before the next insert, which can replace the connection's last id.
    const auto id = c.lastInsertId();
    // A new chapter is offered in all the categories that exist at this moment, one row for each.
    c.prepare("INSERT INTO chapter_categories (chapter_id, category_code) SELECT ?, code FROM categories")
        .with(id)
        .run();
    return id;
}

void ContentAdminStore::updateChapter(Connection& c, std::int64_t id, const ChapterFields& f) {
    c.prepare("UPDATE chapters SET code = ?, slug = ?, name = ?, description = ?, legal_reference = ? WHERE "
              "id = ?")
        .with(f.code, f.code, f.name, f.description, f.legalReference, id)
        .run();
}

void ContentAdminStore::removeChapter(Connection& c, std::int64_t id) {
    c.prepare("DELETE FROM chapters WHERE id = ?").with(id).run();
}

// Numbers the chapters from 1 in the given order: ids 5, 2, 9 get positions 1, 2, 3. A chapter not
// in the list would keep its old position, so the caller passes the full list.
void ContentAdminStore::reorderChapters(Connection& c, const std::vector<std::int64_t>& ids) {
    auto& s = c.prepare("UPDATE chapters SET position = ? WHERE id = ?");
    std::int64_t position = 0;
    for (const auto id : ids) {
        s.with(++position, id).run();
        // The same statement serves the whole loop and has to be reset before it is bound and run
        // again.
        s.reset();
    }
}

void ContentAdminStore::offerChapter(Connection& c, std::int64_t chapterId, const std::string& category) {
    // OR IGNORE turns a pair that would break a uniqueness rule into no change instead of an
    // error.
    c.prepare("INSERT OR IGNORE INTO chapter_categories (chapter_id, category_code) VALUES (?, ?)")
        .with(chapterId, category)
        .run();
}

std::vector<AdminTag> ContentAdminStore::tags(Connection& c) {
    auto& s = c.prepare(std::string(tagColumns) + "ORDER BY t.name, t.id");
    std::vector<AdminTag> list;
    while (s.step())
        list.push_back(tagOf(s));
    return list;
}

std::optional<AdminTag> ContentAdminStore::tag(Connection& c, std::int64_t id) {
    auto& s = c.prepare(std::string(tagColumns) + "WHERE t.id = ?");
    s.with(id);
    std::optional<AdminTag> found;
    if (s.step())
        found = tagOf(s);
    s.reset();
    return found;
}

std::optional<std::int64_t> ContentAdminStore::tagByCode(Connection& c, const std::string& code) {
    // Matches by the database's own equality, not by the folded key that the naming check for tags
    // uses.
    auto& s = c.prepare("SELECT id FROM tags WHERE code = ?");
    s.with(code);
    std::optional<std::int64_t> id;
    if (s.step())
        id = s.integer(0);
    s.reset();
    return id;
}

std::int64_t ContentAdminStore::addTag(Connection& c, const std::string& code, const std::string& name) {
    c.prepare("INSERT INTO tags (code, name) VALUES (?, ?)").with(code, name).run();
    return c.lastInsertId();
}

void ContentAdminStore::updateTag(Connection& c, std::int64_t id, const std::string& code,
                                  const std::string& name) {
    c.prepare("UPDATE tags SET code = ?, name = ? WHERE id = ?").with(code, name, id).run();
}

void ContentAdminStore::removeTag(Connection& c, std::int64_t id) {
    c.prepare("DELETE FROM tags WHERE id = ?").with(id).run();
}

std::vector<Category> ContentAdminStore::categories(Connection& c) {
    auto& s = c.prepare("SELECT code, name, question_count, duration_minutes, max_wrong, min_correct, active "
                        "FROM categories ORDER BY position");
    std::vector<Category> list;
    while (s.step())
        list.push_back({s.text(0), s.text(1), s.optInteger(2), s.optInteger(3), s.optInteger(4),
                        s.optInteger(5), s.integer(6) != 0});
    return list;
}

bool ContentAdminStore::categoryExists(Connection& c, const std::string& code) {
    auto& s = c.prepare("SELECT 1 FROM categories WHERE code = ?");
    s.with(code);
    const bool found = s.step();
    s.reset();
    return found;
}

void ContentAdminStore::updateCategory(Connection& c, const std::string& code, const CategoryFields& f) {
    // The code only selects the row and is never changed here.
    c.prepare("UPDATE categories SET name = ?, question_count = ?, duration_minutes = ?, max_wrong = ?, "
              "min_correct = ?, active = ? WHERE code = ?")
        .with(f.name, f.questionCount, f.durationMinutes, f.maxWrong, f.minCorrect, f.active, code)
        .run();
}

std::map<std::int64_t, double> ContentAdminStore::weights(Connection& c, const std::string& category) {
    auto& s = c.prepare("SELECT chapter_id, weight FROM category_weights WHERE category_code = ?");
    s.with(category);
    std::map<std::int64_t, double> weights;
    while (s.step())
        weights[s.integer(0)] = s.real(1);
    return weights;
}

void ContentAdminStore::replaceWeights(Connection& c, const std::string& category,
                                       const std::map<std::int64_t, double>& weights) {
    // Deleting first is what clears chapters missing from the new map; an empty map just clears.
    // Both steps belong in the caller's transaction, otherwise a failed insert would leave the
    // category with part of its weights.
    c.prepare("DELETE FROM category_weights WHERE category_code = ?").with(category).run();
    auto& s = c.prepare("INSERT INTO category_weights (category_code, chapter_id, weight) VALUES (?, ?, ?)");
    for (const auto& [chapter, weight] : weights) {
        s.with(category, chapter, weight).run();
        s.reset();
    }
}

} // namespace velmora
