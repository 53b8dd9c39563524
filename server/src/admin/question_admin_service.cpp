/*
 * Checks administrators' JSON requests about exam questions, carries them out through the stores
 * and answers with JSON. A body is parsed for its shape before a transaction opens, its references
 * are then checked against the database, and the writes and their audit entry follow in the same
 * db_.write call. Errors leave as ApiError, whose throw also ends the transaction callback. An
 * edit must bring the version it was based on, and the version grows with each edit or move. The
 * helpers above the methods also render the before and after states of a question as one readable
 * line for the audit log.
 */
#include "admin/question_admin_service.h"

#include "admin/admin_fields.h"
#include "admin/audit_log.h"
#include "admin/content_admin_store.h"
#include "admin/question_admin_store.h"
#include "core/api_error.h"
#include "core/iso_time.h"
#include "exams/exam_store.h"
#include "http/json_body.h"

#include <algorithm>

namespace velmora {

using nlohmann::json;

namespace {

// Seconds in a day; dividing a time in seconds by it gives a day number.
constexpr std::int64_t day = 24 * 3600;

// A missing text becomes an explicit null, so the key stays in the answer.
json orNull(const std::optional<std::string>& text) {
    return text ? json(*text) : json(nullptr);
}

// The correct letters, sorted and joined; 400 unless one to three distinct letters of A, B, C.
std::string correctLetters(const json& body) {
    // Sorting gives one spelling for each set of letters, "CA" becoming "AC", and puts repeated
    // letters side by side, which adjacent_find below depends on.
    auto letters = AdminFields::required(body, "correctAnswers", 3);
    std::sort(letters.begin(), letters.end());
    // Letters are tested byte by byte, so lower case, spaces and separators are refused: "a" and
    // "A,B" both fail. "AAB" passes the range test but fails on its neighbouring pair of A.
    const bool valid =
        std::all_of(letters.begin(), letters.end(), [](char ch) { return ch >= 'A' && ch <= 'C'; }) &&
        std::adjacent_find(letters.begin(), letters.end()) == letters.end();
    if (!valid)
        throw ApiError(400, "invalid_field",
                       "Răspunsul corect trebuie să fie una sau mai multe dintre A, B și C.");
    return letters;
}

// Reads a list of codes, dropping repeats and keeping the order of first appearance: ["B","A","B"]
// gives B, A. The link tables therefore get one row for each code.
std::vector<std::string> codesOf(const json& body, const char* key) {
    const auto it = body.find(key);
    std::vector<std::string> codes;
    // A missing list and a null one both count as empty. An update insists on the key beforehand,
    // because there an empty list clears the links.
    if (it == body.end() || it->is_null())
        return codes;
    if (!it->is_array())
        throw ApiError(400, "invalid_field",
                       std::string("Câmpul „") + key + "” trebuie să fie o listă de coduri.");
    for (const auto& code : *it) {
        if (!code.is_string())
            throw ApiError(400, "invalid_field",
                           std::string("Câmpul „") + key + "” trebuie să fie o listă de coduri.");
        if (std::find(codes.begin(), codes.end(), code.get<std::string>()) == codes.end())
            codes.push_back(code.get<std::string>());
    }
    return codes;
}

// A request body after parsing but before any lookup: the codes may still name categories or tags
// that do not exist.
struct QuestionBody {
    QuestionContent content;
    std::vector<std::string> categories;
    std::vector<std::string> tags;
    // Used by an update only; a create does not look at it.
    std::optional<std::int64_t> version;
    // Tells a chapter named in the body from the default value of content.chapterId, which is not
    // a choice.
    bool hasChapter = false;
};

// Shared by create and update. It needs no connection, so a malformed body is refused before a
// write transaction begins.
QuestionBody questionBody(const json& body) {
    QuestionBody q;
    q.content.text = AdminFields::required(body, "text", 2000);
    q.content.optionA = AdminFields::required(body, "optionA", 1000);
    q.content.optionB = AdminFields::required(body, "optionB", 1000);
    q.content.optionC = AdminFields::required(body, "optionC", 1000);
    q.content.correctAnswers = correctLetters(body);
    q.content.explanation = AdminFields::text(body, "explanation");
    q.content.legalReference = AdminFields::text(body, "legalReference");
    // A new question is active unless the body says otherwise. An update has already called
    // requirePresent for this key, so the default is meant for create.
    q.content.active = !JsonBody::has(body, "active") || JsonBody::flag(body, "active");
    if (const auto chapter = AdminFields::integer(body, "chapterId")) {
        q.content.chapterId = *chapter;
        q.hasChapter = true;
    }
    q.categories = codesOf(body, "categories");
    q.tags = codesOf(body, "tags");
    q.version = AdminFields::integer(body, "version");
    return q;
}

// Checks the chapter, categories and tags the body names; answers the tags' ids.
std::vector<std::int64_t> checkReferences(Connection& c, QuestionBody& q) {
    // Only a create gets here without a chapter: update fills in the current one first. The
    // chapter chosen here is written back into q, where the later steps read it.
    if (!q.hasChapter)
        q.content.chapterId = ContentAdminStore::unsortedChapter(c);
    // The fallback chapter goes through the same check as a named one.
    if (!ContentAdminStore::chapter(c, q.content.chapterId))
        throw ApiError(400, "unknown_chapter", "Capitolul ales nu există.");
    for (const auto& code : q.categories)
        if (!ContentAdminStore::categoryExists(c, code))
            throw ApiError(400, "unknown_category", "Categoria " + code + " nu există.");
    std::vector<std::int64_t> tagIds;
    // The first unknown code ends the request. The callers run these checks ahead of their own
    // writes to the question.
    for (const auto& code : q.tags) {
        const auto id = ContentAdminStore::tagByCode(c, code);
        if (!id)
            throw ApiError(400, "unknown_tag", "Eticheta " + code + " nu există.");
        tagIds.push_back(*id);
    }
    return tagIds;
}

// Replaces the question's links with those of the body. The question row must exist and
// q.content.chapterId must be settled, so checkReferences and the create or update of the row come
// first.
void saveLinks(Connection& c, std::int64_t id, const QuestionBody& q,
               const std::vector<std::int64_t>& tagIds) {
    QuestionAdminStore::setCategories(c, id, q.categories);
    QuestionAdminStore::setTags(c, id, tagIds);
    // Chapters are offered per category, so the question's chapter has to be offered in each
    // category the question now belongs to.
    for (const auto& code : q.categories)
        ContentAdminStore::offerChapter(c, q.content.chapterId, code);
}

// A question as an edit changes it: its content and its links.
struct QuestionState {
    QuestionContent content;
    std::vector<std::string> categories;
    std::vector<std::string> tags;
};

// The content comes from the caller but the links are read from the database at the time of the
// call, so a call before saveLinks and one after it give the two sides of an edit.
QuestionState stateOf(Connection& c, std::int64_t id, const QuestionContent& content) {
    return {content, QuestionAdminStore::categories(c, id), QuestionAdminStore::tags(c, id)};
}

// A text in quotes, cut to a length that keeps a log line readable.
std::string inQuotes(const std::optional<std::string>& text) {
    constexpr std::size_t shown = 40;
    if (!text)
        return "—";
    // `end` counts bytes and `characters` counts code points; the cut needs the first and the
    // limit the second.
    std::size_t characters = 0, end = 0;
    for (; end < text->size(); ++end) {
        // In UTF-8 the later bytes of a character look like 10xxxxxx. Counting only the other
        // bytes counts characters: "ă" is C4 83, where C4 counts and 83 does not.
        const bool starts = (static_cast<unsigned char>((*text)[end]) & 0xC0) != 0x80;
        // Stops on the first byte of character 41, so the cut falls between characters. A text of
        // exactly 40 characters runs to its end and gets no ellipsis.
        if (starts && ++characters > shown)
            break;
    }
    return "„" + text->substr(0, end) + (end < text->size() ? "…" : "") + "”";
}

// Joins the codes with commas; an empty list shows as a dash, so clearing the links still reads as
// a change, such as "B, C → —".
std::string listed(const std::vector<std::string>& codes) {
    std::string text;
    for (const auto& code : codes)
        text += (text.empty() ? "" : ", ") + code;
    return text.empty() ? "—" : text;
}

// Falls back to the number when the chapter cannot be found, so the log line can still be written.
std::string chapterName(Connection& c, std::int64_t id) {
    const auto chapter = ContentAdminStore::chapter(c, id);
    return chapter ? chapter->name : std::to_string(id);
}

// What an edit changed, field by field: "label before → after", joined with "; ".
std::string changes(Connection& c, const QuestionState& before, const QuestionState& after) {
    std::vector<std::string> parts;
    const auto compare = [&](const char* label, const std::string& was, const std::string& is) {
        if (was != is)
            parts.push_back(std::string(label) + " " + was + " → " + is);
    };
    const auto& b = before.content;
    const auto& a = after.content;
    compare("text", inQuotes(b.text), inQuotes(a.text));
    compare("varianta A", inQuotes(b.optionA), inQuotes(a.optionA));
    compare("varianta B", inQuotes(b.optionB), inQuotes(a.optionB));
    compare("varianta C", inQuotes(b.optionC), inQuotes(a.optionC));
    // The new letters come sorted from correctLetters, so sending "CA" over a stored "AC" is not
    // listed as a change.
    compare("corect", b.correctAnswers, a.correctAnswers);
    compare("explicația", inQuotes(b.explanation), inQuotes(a.explanation));
    compare("trimiterea la lege", inQuotes(b.legalReference), inQuotes(a.legalReference));
    // The names are looked up only when the chapter differs, which spares two queries on other
    // edits.
    if (b.chapterId != a.chapterId)
        compare("capitol", chapterName(c, b.chapterId), chapterName(c, a.chapterId));
    compare("activă", b.active ? "da" : "nu", a.active ? "da" : "nu");
    compare("categorii", listed(before.categories), listed(after.categories));
    compare("etichete", listed(before.tags), listed(after.tags));
    std::string text;
    for (const auto& part : parts)
        text += (text.empty() ? "" : "; ") + part;
    // An edit with nothing to list still gets a text, as it raises the version and is logged all
    // the same.
    return text.empty() ? "fără modificări" : text;
}

// Shared by the question view and the list of open reports, so both describe a report in the same
// shape.
json reportJson(const QuestionReport& r) {
    return {{"id", r.id},
            {"questionId", r.questionId},
            {"text", r.text},
            {"createdAt", IsoTime::format(r.createdAt)},
            {"userEmail", orNull(r.userEmail)}};
}

} // namespace

// Both are kept as references and must outlive the service.
QuestionAdminService::QuestionAdminService(Database& db, const Clock& clock)
    : db_(db)
    , clock_(clock) {}

// Pages count from 0: page 2 with size 50 skips 100 questions and returns up to 50 from the 101st
// on.
json QuestionAdminService::list(const QuestionFilter& filter, std::int64_t page, std::int64_t size) {
    if (page < 0 || size < 1 || size > maxPageSize)
        throw ApiError::badRequest("Pagina trebuie să fie de la 0, cu 1 până la " +
                                   std::to_string(maxPageSize) + " întrebări.");
    return db_.read([&](Connection& c) {
        auto items = json::array();
        for (const auto& q : QuestionAdminStore::page(c, filter, page * size, size))
            items.push_back({{"id", q.id},
                             {"text", q.text},
                             {"chapterId", q.chapterId},
                             {"correctAnswers", q.correctAnswers},
                             {"active", q.active},
                             {"imagePath", orNull(q.imagePath)},
                             {"version", q.version},
                             {"openReports", q.openReports}});
        // The total uses the same filter but ignores paging, so a caller can work out the number
        // of pages.
        return json{{"items", std::move(items)}, {"total", QuestionAdminStore::count(c, filter)}};
    });
}

// Gathers all an edit form needs, including the version that update expects back.
json QuestionAdminService::question(std::int64_t id) {
    return db_.read([&](Connection& c) {
        const auto q = QuestionAdminStore::find(c, id);
        if (!q)
            throw ApiError::notFound("Întrebarea nu există.");
        auto reports = json::array();
        for (const auto& r : QuestionAdminStore::openReports(c, id))
            reports.push_back(reportJson(r));
        return json{{"question",
                     {{"id", q->id},
                      {"text", q->content.text},
                      {"optionA", q->content.optionA},
                      {"optionB", q->content.optionB},
                      {"optionC", q->content.optionC},
                      {"correctAnswers", q->content.correctAnswers},
                      {"explanation", orNull(q->content.explanation)},
                      {"legalReference", orNull(q->content.legalReference)},
                      {"chapterId", q->content.chapterId},
                      {"active", q->content.active},
                      {"version", q->version},
                      {"imagePath", orNull(q->imagePath)},
                      {"slug", orNull(q->slug)}}},
                    {"categories", QuestionAdminStore::categories(c, id)},
                    {"tags", QuestionAdminStore::tags(c, id)},
                    {"reports", std::move(reports)}};
    });
}

// The row is inserted before its links because they need the new id. The lambda takes q by
// reference, as checkReferences may set its chapter.
json QuestionAdminService::create(std::int64_t adminId, const json& body) {
    auto q = questionBody(body);
    return db_.write([&](Connection& c) {
        const auto tagIds = checkReferences(c, q);
        // One reading of the clock serves the question and its audit entry, so their times agree.
        const auto now = clock_.now();
        const auto id = QuestionAdminStore::create(c, q.content, now);
        saveLinks(c, id, q, tagIds);
        AuditLog::record(c, adminId, "admin_question_create", std::to_string(id), "v1", now);
        // The insert writes version 1 as a literal, and this answer must match it: the client
        // sends it back with its first edit.
        return json{{"id", id}, {"version", 1}};
    });
}

json QuestionAdminService::update(std::int64_t adminId, std::int64_t id, const json& body) {
    // The update replaces the question; a field left out would be erased or reset, so it is refused.
    for (const auto* key : {"explanation", "legalReference", "active", "categories", "tags"})
        AdminFields::requirePresent(body, key);
    auto q = questionBody(body);
    if (!q.version)
        throw ApiError(400, "invalid_field", "Lipsește versiunea întrebării pe care ai modificat-o.");
    return db_.write([&](Connection& c) {
        // The current row supplies the chapter when the body names none, the old values for the
        // log and the version for the conflict message.
        const auto current = QuestionAdminStore::find(c, id);
        if (!current)
            throw ApiError::notFound("Întrebarea nu există.");
        // Unlike the keys checked above, the chapter may be left out, and then it stays as it is.
        // Without this step checkReferences would move the question to the unsorted chapter.
        if (!q.hasChapter) {
            q.content.chapterId = current->content.chapterId;
            q.hasChapter = true;
        }
        const auto tagIds = checkReferences(c, q);
        // Must be read before saveLinks, which replaces the old categories and tags.
        const auto before = stateOf(c, id, current->content);
        const auto now = clock_.now();
        // Fails when the version sent is no longer the stored one: with 3 in the body and 5 in the
        // row nothing matches, and the edit ends in a 409 before the links are touched.
        if (!QuestionAdminStore::update(c, id, *q.version, q.content, now))
            throw ApiError(
                409, "modified_by_other",
                "Întrebarea a fost modificată între timp de alt administrator (acum are versiunea " +
                    std::to_string(current->version) + ").");
        saveLinks(c, id, q, tagIds);
        // The update matched exactly this version and added one, so the new number is known
        // without reading the row again.
        const auto version = *q.version + 1;
        // The detail reads like "v4: corect A → AB". The second stateOf call comes after saveLinks
        // and so sees the new links.
        AuditLog::record(c, adminId, "admin_question_update", std::to_string(id),
                         "v" + std::to_string(version) + ": " + changes(c, before, stateOf(c, id, q.content)),
                         now);
        return json{{"id", id}, {"version", version}};
    });
}

json QuestionAdminService::move(std::int64_t adminId, const json& body) {
    const auto chapterId = AdminFields::integer(body, "chapterId");
    const auto ids = body.find("questionIds");
    // One id that is not an integer, such as "12" in quotes, refuses the whole request before
    // anything is moved.
    if (!chapterId || ids == body.end() || !ids->is_array() || ids->empty() ||
        !std::all_of(ids->begin(), ids->end(), [](const json& id) { return id.is_number_integer(); }))
        throw ApiError(400, "invalid_field", "Alege întrebările și capitolul în care le muți.");
    return db_.write([&](Connection& c) {
        const auto chapter = ContentAdminStore::chapter(c, *chapterId);
        if (!chapter)
            throw ApiError(400, "unknown_chapter", "Capitolul ales nu există.");
        const auto now = clock_.now();
        // Serves both to skip repeated ids and to list the moved ones: [7, 9, 7] moves two
        // questions, raises each version once and answers 2.
        std::vector<std::int64_t> moved;
        for (const auto& item : *ids) {
            const auto id = item.get<std::int64_t>();
            if (std::find(moved.begin(), moved.end(), id) != moved.end())
                continue;
            // By now earlier questions in the list may have been moved; the promise in the message
            // relies on the transaction being undone when this throws.
            if (!QuestionAdminStore::exists(c, id))
                throw ApiError(404, "question_not_found",
                               "Întrebarea " + std::to_string(id) + " nu există; nu s-a mutat nimic.");
            QuestionAdminStore::move(c, id, *chapterId, now);
            // A move leaves the question's categories alone, so the target chapter has to be
            // offered in each of them.
            for (const auto& code : QuestionAdminStore::categories(c, id))
                ContentAdminStore::offerChapter(c, *chapterId, code);
            moved.push_back(id);
        }
        std::string details = chapter->name + ":";
        for (const auto id : moved)
            details += " " + std::to_string(id);
        // The entry is filed under the target chapter; the moved questions stand in the details,
        // as in "Name: 7 9".
        AuditLog::record(c, adminId, "admin_question_move", std::to_string(*chapterId), details, now);
        return json{{"moved", moved.size()}};
    });
}

json QuestionAdminService::report(std::int64_t userId, std::int64_t questionId, const json& body) {
    const auto text = AdminFields::text(body, "text");
    if (!text || AdminFields::characters(*text) > maxReportLength)
        throw ApiError(400, "invalid_field",
                       "Descrie problema în cel mult " + std::to_string(maxReportLength) + " de caractere.");
    // Administrators read the text as it was sent: nothing in it may hide or turn around what it says.
    if (AdminFields::hasHiddenCharacters(*text))
        throw ApiError(400, "invalid_field",
                       "Semnalarea conține caractere nepermise (de control sau de schimbare a direcției "
                       "textului). Scrie-o din nou și trimite-o.");
    return db_.write([&](Connection& c) {
        const auto question = QuestionAdminStore::find(c, questionId);
        if (!question)
            throw ApiError::notFound("Întrebarea nu există.");
        // A known but inactive question gets a 409 rather than a 404, so the learner is told why
        // the report is refused.
        if (!question->content.active)
            throw ApiError(409, "question_inactive",
                           "Întrebarea nu mai e folosită în teste, așa că nu mai poate fi semnalată.");
        const auto now = clock_.now();
        // The window slides with the clock: at 10000 it counts reports from 6400 on. With nine
        // there the tenth is accepted; with ten the next is refused. Closed reports count as well.
        if (QuestionAdminStore::reportsSince(c, userId, now - reportWindow) >= reportsPerWindow)
            throw ApiError(429, "too_many_reports",
                           "Ai trimis multe semnalări în ultima oră. Încearcă din nou mai târziu.");
        QuestionAdminStore::report(c, questionId, userId, *text, now);
        // Read straight after the insert, before another insert could change it.
        return json{{"id", c.lastInsertId()}};
    });
}

// Without a question id the page covers the open reports of all questions.
json QuestionAdminService::openReports(std::optional<std::int64_t> questionId, std::int64_t page,
                                       std::int64_t size) {
    if (page < 0 || size < 1 || size > maxPageSize)
        throw ApiError::badRequest("Pagina trebuie să fie de la 0, cu 1 până la " +
                                   std::to_string(maxPageSize) + " semnalări.");
    return db_.read([&](Connection& c) {
        auto list = json::array();
        for (const auto& r : QuestionAdminStore::openReports(c, questionId, page * size, size))
            list.push_back(reportJson(r));
        return list;
    });
}

void QuestionAdminService::closeReport(std::int64_t adminId, std::int64_t reportId) {
    db_.write([&](Connection& c) {
        // Looked up while still open, for the question id in the log. A second close finds nothing
        // and gets a 404, so the first closing time and administrator stay.
        const auto report = QuestionAdminStore::openReport(c, reportId);
        if (!report)
            throw ApiError::notFound("Semnalarea nu există sau a fost deja închisă.");
        const auto now = clock_.now();
        QuestionAdminStore::closeReport(c, reportId, adminId, now);
        AuditLog::record(c, adminId, "admin_report_close", std::to_string(reportId),
                         "întrebarea " + std::to_string(report->questionId), now);
    });
}

json QuestionAdminService::recalculate(std::int64_t adminId) {
    return db_.write([&](Connection& c) {
        const auto now = clock_.now();
        // Whole division turns the time into a day number, passed as text: 172805 seconds gives
        // "2".
        ExamStore::countStatistics(c, std::to_string(now / day));
        // Counted after the recount and in the same transaction, so the answer and the log show
        // its result.
        const auto questions = QuestionAdminStore::statisticsCount(c);
        AuditLog::record(c, adminId, "admin_stats_recalculate", "", std::to_string(questions), now);
        return json{{"questions", questions}};
    });
}

} // namespace velmora
