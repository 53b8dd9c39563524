/*
 * Holds the SQL for questions, their category and tag links, and learners' reports. Callers pass
 * the connection, and the methods open no transaction themselves, so steps that belong together
 * must run inside the caller's. Single-row reads copy their columns out and then reset the
 * statement, while list reads step until no row is left. The version column ties the writes
 * together: a new question starts at 1, and edits and moves add one.
 */
#include "admin/question_admin_store.h"

namespace velmora {

namespace {

// Shared by count and page, so the total and the rows follow the same conditions. A null parameter
// switches its condition off, as 0 does for ?6. The search text comes twice: ?1 as a pattern for
// text and slug, ?2 as typed for the whole id, so "12" finds question 12 by its number but not
// 120.
constexpr const char* filtered =
    "FROM questions q WHERE (?1 IS NULL OR q.text LIKE ?1 ESCAPE '\\' OR q.slug LIKE ?1 ESCAPE '\\' "
    "OR CAST(q.id AS TEXT) = ?2) "
    "AND (?3 IS NULL OR EXISTS (SELECT 1 FROM question_categories qc WHERE qc.question_id = q.id "
    " AND qc.category_code = ?3)) "
    "AND (?4 IS NULL OR q.chapter_id = ?4) AND (?5 IS NULL OR q.active = ?5) "
    "AND (?6 = 0 OR EXISTS (SELECT 1 FROM question_reports r WHERE r.question_id = q.id AND r.closed_at IS "
    "NULL)) ";

// The search text as a LIKE pattern that finds it anywhere, its wildcards taken literally.
std::optional<std::string> pattern(const std::optional<std::string>& search) {
    // Null, unlike an empty pattern, turns the search condition off.
    if (!search)
        return std::nullopt;
    std::string p = "%";
    for (const char ch : *search) {
        // The backslash is escaped too, being the ESCAPE character of the query: a search for
        // 50%_a becomes %50\%\_a%.
        if (ch == '%' || ch == '_' || ch == '\\')
            p += '\\';
        p += ch;
    }
    return p + "%";
}

// The values follow the order ?1 to ?6 of the shared conditions. The active filter has three
// states: unset binds null, true 1 and false 0.
void bindFilter(Statement& s, const QuestionFilter& f) {
    s.with(pattern(f.search), f.search, f.category, f.chapterId,
           f.active ? std::optional<std::int64_t>(*f.active ? 1 : 0) : std::nullopt, f.reported);
}

// Reads by position, so the order here must match reportColumns.
QuestionReport reportOf(const Statement& s) {
    return {s.integer(0), s.integer(1), s.text(2), s.integer(3), s.optText(4)};
}

// The left join keeps reports that have no matching user; their email is then null.
constexpr const char* reportColumns = "SELECT r.id, r.question_id, r.text, r.created_at, u.email "
                                      "FROM question_reports r LEFT JOIN users u ON u.id = r.user_id ";

} // namespace

// An aggregate without grouping gives exactly one row, even when nothing matches, so the result of
// step needs no check.
std::int64_t QuestionAdminStore::count(Connection& c, const QuestionFilter& filter) {
    auto& s = c.prepare(std::string("SELECT COUNT(*) ") + filtered);
    bindFilter(s, filter);
    s.step();
    const auto n = s.integer(0);
    s.reset();
    return n;
}

// The subquery counts open reports for each row whether or not the filter asks for reported
// questions. Ordering by id gives the pages a fixed sequence.
std::vector<QuestionSummary> QuestionAdminStore::page(Connection& c, const QuestionFilter& filter,
                                                      std::int64_t offset, std::int64_t size) {
    auto& s = c.prepare(
        std::string("SELECT q.id, q.text, q.chapter_id, q.correct_answers, q.active, q.image, "
                    "q.version, (SELECT COUNT(*) FROM question_reports r WHERE r.question_id = q.id "
                    "AND r.closed_at IS NULL) ") +
        filtered + "ORDER BY q.id LIMIT ?7 OFFSET ?8");
    bindFilter(s, filter);
    // These two parameters continue the numbering after the six of the filter; a new filter
    // condition would shift them.
    s.bind(7, size).bind(8, offset);
    std::vector<QuestionSummary> list;
    while (s.step())
        list.push_back({s.integer(0), s.text(1), s.integer(2), s.text(3), s.integer(4) != 0, s.optText(5),
                        s.integer(6), s.integer(7)});
    return list;
}

// The columns are read by position in the order selected. The id is not among them, as the caller
// already has it; an unknown id gives an empty result.
std::optional<AdminQuestion> QuestionAdminStore::find(Connection& c, std::int64_t id) {
    auto& s =
        c.prepare("SELECT text, option_a, option_b, option_c, correct_answers, explanation, legal_reference, "
                  "chapter_id, active, version, image, slug FROM questions WHERE id = ?");
    s.with(id);
    std::optional<AdminQuestion> found;
    if (s.step())
        found = AdminQuestion{id,
                              {s.text(0), s.text(1), s.text(2), s.text(3), s.text(4), s.optText(5),
                               s.optText(6), s.integer(7), s.integer(8) != 0},
                              s.integer(9),
                              s.optText(10),
                              s.optText(11)};
    s.reset();
    return found;
}

// Answers in catalogue order, not in the order saved, so sending the same categories in another
// order does not show as a change in the audit log.
std::vector<std::string> QuestionAdminStore::categories(Connection& c, std::int64_t id) {
    auto& s = c.prepare(
        "SELECT qc.category_code FROM question_categories qc "
        "JOIN categories k ON k.code = qc.category_code WHERE qc.question_id = ? ORDER BY k.position");
    s.with(id);
    std::vector<std::string> codes;
    while (s.step())
        codes.push_back(s.text(0));
    return codes;
}

// Sorted by code for the same reason: two reads of the same set give equal lists.
std::vector<std::string> QuestionAdminStore::tags(Connection& c, std::int64_t id) {
    auto& s = c.prepare("SELECT t.code FROM question_tags qt JOIN tags t ON t.id = qt.tag_id "
                        "WHERE qt.question_id = ? ORDER BY t.code");
    s.with(id);
    std::vector<std::string> codes;
    while (s.step())
        codes.push_back(s.text(0));
    return codes;
}

// Version 1 is part of the statement, and QuestionAdminService::create reports that number without
// reading it back.
std::int64_t QuestionAdminStore::create(Connection& c, const QuestionContent& q, std::int64_t now) {
    c.prepare("INSERT INTO questions (chapter_id, text, option_a, option_b, option_c, correct_answers, "
              "explanation, "
              "legal_reference, active, version, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?)")
        .with(q.chapterId, q.text, q.optionA, q.optionB, q.optionC, q.correctAnswers, q.explanation,
              q.legalReference, q.active, now)
        .run();
    return c.lastInsertId();
}

// The version test and the write are one statement, so no other change can slip between them.
// False means no row matched: the id is unknown or the version has moved on.
bool QuestionAdminStore::update(Connection& c, std::int64_t id, std::int64_t version,
                                const QuestionContent& q, std::int64_t now) {
    return c.prepare(
                "UPDATE questions SET chapter_id = ?, text = ?, option_a = ?, option_b = ?, option_c = ?, "
                "correct_answers = ?, explanation = ?, legal_reference = ?, active = ?, "
                "version = version + 1, updated_at = ? WHERE id = ? AND version = ?")
               .with(q.chapterId, q.text, q.optionA, q.optionB, q.optionC, q.correctAnswers, q.explanation,
                     q.legalReference, q.active, now, id, version)
               .run() == 1;
}

// Deletes the old links and inserts the given ones, so an empty list clears them. It belongs in a
// transaction, or a failed insert would leave the question without its former links.
void QuestionAdminStore::setCategories(Connection& c, std::int64_t id,
                                       const std::vector<std::string>& codes) {
    c.prepare("DELETE FROM question_categories WHERE question_id = ?").with(id).run();
    auto& s = c.prepare("INSERT INTO question_categories (question_id, category_code) VALUES (?, ?)");
    for (const auto& code : codes) {
        s.with(id, code).run();
        // Readies the one prepared statement for the next code.
        s.reset();
    }
}

// Works like setCategories but takes ids, because this table refers to tags by id; checkReferences
// turns the codes into ids.
void QuestionAdminStore::setTags(Connection& c, std::int64_t id, const std::vector<std::int64_t>& tagIds) {
    c.prepare("DELETE FROM question_tags WHERE question_id = ?").with(id).run();
    auto& s = c.prepare("INSERT INTO question_tags (question_id, tag_id) VALUES (?, ?)");
    for (const auto tag : tagIds) {
        s.with(id, tag).run();
        s.reset();
    }
}

bool QuestionAdminStore::exists(Connection& c, std::int64_t id) {
    auto& s = c.prepare("SELECT 1 FROM questions WHERE id = ?");
    s.with(id);
    const bool found = s.step();
    s.reset();
    return found;
}

// Checks no version but raises it, so an edit begun before the move is refused: a form opened at
// version 4 no longer matches once the move has made it 5.
void QuestionAdminStore::move(Connection& c, std::int64_t id, std::int64_t chapterId, std::int64_t now) {
    c.prepare("UPDATE questions SET chapter_id = ?, version = version + 1, updated_at = ? WHERE id = ?")
        .with(chapterId, now, id)
        .run();
}

void QuestionAdminStore::report(Connection& c, std::int64_t questionId, std::int64_t userId,
                                const std::string& text, std::int64_t now) {
    c.prepare("INSERT INTO question_reports (question_id, user_id, text, created_at) VALUES (?, ?, ?, ?)")
        .with(questionId, userId, text, now)
        .run();
}

// Counts open and closed reports alike, and a report made exactly at `since` is included.
std::int64_t QuestionAdminStore::reportsSince(Connection& c, std::int64_t userId, std::int64_t since) {
    auto& s = c.prepare("SELECT COUNT(*) FROM question_reports WHERE user_id = ? AND created_at >= ?");
    s.with(userId, since);
    s.step();
    const auto n = s.integer(0);
    s.reset();
    return n;
}

std::vector<QuestionReport> QuestionAdminStore::openReports(Connection& c,
                                                            std::optional<std::int64_t> questionId,
                                                            std::int64_t offset, std::int64_t limit) {
    auto& s = c.prepare(std::string(reportColumns) +
                        "WHERE r.closed_at IS NULL AND (?1 IS NULL OR r.question_id = ?1) ORDER BY r.id "
                        "LIMIT ?2 OFFSET ?3");
    // The limit is bound before the offset, the reverse of the argument order, to match ?2 and ?3.
    // A null question id lists all open reports.
    s.with(questionId, limit, offset);
    std::vector<QuestionReport> list;
    while (s.step())
        list.push_back(reportOf(s));
    return list;
}

// An unknown report and a closed one both give an empty result; the caller cannot tell them apart.
std::optional<QuestionReport> QuestionAdminStore::openReport(Connection& c, std::int64_t id) {
    auto& s = c.prepare(std::string(reportColumns) + "WHERE r.id = ? AND r.closed_at IS NULL");
    s.with(id);
    std::optional<QuestionReport> found;
    if (s.step())
        found = reportOf(s);
    s.reset();
    return found;
}

// Matches by id alone, so the caller first makes sure through openReport, in the same transaction,
// that the report is still open.
void QuestionAdminStore::closeReport(Connection& c, std::int64_t id, std::int64_t adminId, std::int64_t now) {
    c.prepare("UPDATE question_reports SET closed_at = ?, closed_by = ? WHERE id = ?")
        .with(now, adminId, id)
        .run();
}

// Counts the rows now stored, so it has to run after the recount to reflect it.
std::int64_t QuestionAdminStore::statisticsCount(Connection& c) {
    auto& s = c.prepare("SELECT COUNT(*) FROM question_stats");
    s.step();
    const auto n = s.integer(0);
    s.reset();
    return n;
}

} // namespace velmora
