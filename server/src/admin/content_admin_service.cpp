/*
 * Lets administrators read and edit chapters, tags, categories, exam rules and chapter weights. A
 * change usually has its fields parsed and checked first, then opens one write transaction that
 * compares them with the stored rows, calls ContentAdminStore and adds an AuditLog entry. The
 * comparisons must stay inside that transaction, so that they judge the same data the change is
 * applied to. Refusals are thrown as ApiError: 400 for bad input, 409 for a clash with what is
 * stored, not found for an unknown id or code. Reads build their JSON inside db_.read.
 */
#include "admin/content_admin_service.h"

#include "admin/admin_fields.h"
#include "admin/audit_log.h"
#include "admin/content_admin_store.h"
#include "catalog/catalog_store.h"
#include "core/api_error.h"
#include "http/json_body.h"

#include <algorithm>
#include <charconv>
#include <set>

namespace velmora {

using nlohmann::json;

namespace {

// Keeps the key in the answer with a JSON null when there is no value, so clients get the same set
// of keys for each row. Both branches are wrapped in json because the conditional needs one common
// type.
json orNull(const std::optional<std::string>& text) {
    return text ? json(*text) : json(nullptr);
}

json orNull(const std::optional<std::int64_t>& number) {
    return number ? json(*number) : json(nullptr);
}

// Only the name is required. A missing code, description or legal reference becomes none just as
// null does, so a caller that must tell the two apart has to check the body beforehand, as
// updateChapter does.
ChapterFields chapterFields(const json& body) {
    return {AdminFields::name(body, "code"), AdminFields::requiredName(body, "name"),
            AdminFields::text(body, "description"), AdminFields::text(body, "legalReference")};
}

// Codes and names are compared as they read, so that no chapter has a look-alike copy.
void checkChapterNaming(Connection& c, const ChapterFields& fields, std::int64_t exceptId) {
    // Folded once before the loop, since it is compared with each stored chapter.
    const auto name = AdminFields::nameKey(fields.name);
    for (const auto& other : ContentAdminStore::chapters(c)) {
        // An update passes its own id, so that saving a chapter under its present name is no
        // clash. A new chapter has no id yet and passes 0.
        if (other.id == exceptId)
            continue;
        // Codes are optional, so two chapters without one do not clash; the name is compared in
        // either case. With the folded keys, "Viteza" and "VITEZA" count as the same name.
        if (fields.code && other.code &&
            AdminFields::nameKey(*other.code) == AdminFields::nameKey(*fields.code))
            throw ApiError(409, "code_taken", "Există deja un capitol cu acest cod.");
        if (AdminFields::nameKey(other.name) == name)
            throw ApiError(409, "name_taken", "Există deja un capitol numit „" + other.name + "”.");
    }
}

// Loads the row or ends the request with not found. Called inside the write transaction, it also
// hands back the state before the change, which the checks and the audit entry need.
AdminChapter existingChapter(Connection& c, std::int64_t id) {
    auto chapter = ContentAdminStore::chapter(c, id);
    if (!chapter)
        throw ApiError::notFound("Capitolul nu există.");
    return *chapter;
}

AdminTag existingTag(Connection& c, std::int64_t id) {
    auto tag = ContentAdminStore::tag(c, id);
    if (!tag)
        throw ApiError::notFound("Eticheta nu există.");
    return *tag;
}

void requireCategoryCode(Connection& c, const std::string& code) {
    if (!ContentAdminStore::categoryExists(c, code))
        throw ApiError::notFound("Categoria nu există.");
}

// The same look-alike test as for chapters, except that a tag must have a code, so both parts are
// compared each time.
void checkTagNaming(Connection& c, const std::string& code, const std::string& name, std::int64_t exceptId) {
    for (const auto& other : ContentAdminStore::tags(c)) {
        if (other.id == exceptId)
            continue;
        if (AdminFields::nameKey(other.code) == AdminFields::nameKey(code))
            throw ApiError(409, "code_taken", "Există deja o etichetă cu acest cod.");
        if (AdminFields::nameKey(other.name) == AdminFields::nameKey(name))
            throw ApiError(409, "name_taken", "Există deja o etichetă numită „" + other.name + "”.");
    }
}

ApiError invalidRule(const std::string& message) {
    return {400, "invalid_field", message};
}

// Rules that make an exam one can take and pass; a rule still to be verified (none) constrains nothing.
void checkExamRules(const CategoryFields& f) {
    using Service = ContentAdminService;
    // The count is checked first because the limits for wrong and correct answers below are
    // derived from it.
    if (f.questionCount && (*f.questionCount < 1 || *f.questionCount > Service::maxExamQuestions))
        throw invalidRule("Un test are între 1 și " + std::to_string(Service::maxExamQuestions) +
                          " de întrebări (null dacă numărul e de verificat).");
    if (f.durationMinutes && (*f.durationMinutes < 1 || *f.durationMinutes > Service::maxExamMinutes))
        throw invalidRule("Un test durează între 1 și " + std::to_string(Service::maxExamMinutes) +
                          " de minute (null dacă durata e de verificat).");
    // While the number of questions is unknown, the largest allowed test stands in for it: with
    // none given, up to 99 wrong answers pass.
    const auto questions = f.questionCount.value_or(Service::maxExamQuestions);
    // Wrong answers must stay below the number of questions, or nobody could fail. For a test of
    // 26 questions, 0 to 25 is accepted.
    if (f.maxWrong && (*f.maxWrong < 0 || *f.maxWrong >= questions))
        throw invalidRule("Greșeli permise: de la 0, cu mai puține greșeli decât întrebări (cel mult " +
                          std::to_string(questions - 1) + ").");
    if (f.minCorrect && *f.minCorrect < 1)
        throw invalidRule("Corecte minime: cel puțin 1.");
    // Equality is allowed here: 26 correct out of 26 is strict but can be reached, 27 cannot.
    if (f.minCorrect && *f.minCorrect > questions)
        throw invalidRule("Corecte minime: cel mult " + std::to_string(questions) +
                          ", câte întrebări are testul.");
}

} // namespace

ContentAdminService::ContentAdminService(Database& db, const Clock& clock)
    : db_(db)
    , clock_(clock) {}

json ContentAdminService::chapters() {
    return db_.read([](Connection& c) {
        auto list = json::array();
        for (const auto& ch : ContentAdminStore::chapters(c))
            list.push_back({{"id", ch.id},
                            {"code", orNull(ch.code)},
                            {"name", ch.name},
                            {"description", orNull(ch.description)},
                            {"legalReference", orNull(ch.legalReference)},
                            {"questionCount", ch.questionCount}});
        return list;
    });
}

json ContentAdminService::addChapter(std::int64_t adminId, const json& body) {
    const auto fields = chapterFields(body);
    return db_.write([&](Connection& c) {
        // The naming check comes before the insert; afterwards the new row would itself be in the
        // list and clash with its own name.
        checkChapterNaming(c, fields, 0);
        const auto id = ContentAdminStore::addChapter(c, fields);
        AuditLog::record(c, adminId, "admin_chapter_create", std::to_string(id), fields.name, clock_.now());
        return json{{"id", id}};
    });
}

void ContentAdminService::updateChapter(std::int64_t adminId, std::int64_t id, const json& body) {
    // The update replaces all four texts, so a text left out would be lost.
    for (const auto* key : {"code", "name", "description", "legalReference"})
        AdminFields::requirePresent(body, key);
    // Parsed before the transaction opens, so a malformed body is refused without starting a
    // write.
    const auto fields = chapterFields(body);
    db_.write([&](Connection& c) {
        const auto before = existingChapter(c, id);
        // Only the name of the unsorted chapter is fixed; its code, description and legal
        // reference may still change. The comparison is exact, so even a change of letter case
        // counts as renaming.
        if (before.unsorted && fields.name != before.name)
            throw ApiError(409, "chapter_kept",
                           "Capitolul „" + before.name +
                               "” nu se poate redenumi: în el ajung întrebările salvate fără capitol.");
        checkChapterNaming(c, fields, id);
        ContentAdminStore::updateChapter(c, id, fields);
        // The entry shows the plain name when it stayed the same and "old → new" when it changed,
        // which is why the earlier row is loaded before the update.
        AuditLog::record(c, adminId, "admin_chapter_update", std::to_string(id),
                         before.name == fields.name ? fields.name : before.name + " → " + fields.name,
                         clock_.now());
    });
}

void ContentAdminService::removeChapter(std::int64_t adminId, std::int64_t id) {
    db_.write([&](Connection& c) {
        const auto chapter = existingChapter(c, id);
        // This is tested ahead of the question count, so the unsorted chapter is refused even when
        // it is empty.
        if (chapter.unsorted)
            throw ApiError(409, "chapter_kept",
                           "Capitolul „" + chapter.name +
                               "” nu se poate șterge: în el ajung întrebările salvate fără capitol.");
        // The count was read in this same transaction, so it describes the chapter as it is at the
        // moment of deletion.
        if (chapter.questionCount > 0)
            throw ApiError(409, "chapter_not_empty",
                           "Capitolul are întrebări; mută-le întâi în alt capitol, apoi șterge-l.");
        ContentAdminStore::removeChapter(c, id);
        AuditLog::record(c, adminId, "admin_chapter_delete", std::to_string(id), chapter.name, clock_.now());
    });
}

void ContentAdminService::reorderChapters(std::int64_t adminId, const json& order) {
    // Built once because three different checks refuse with the same answer.
    const ApiError wrongOrder(400, "invalid_order",
                              "Ordinea trebuie să cuprindă fiecare capitol exact o dată.");
    if (!order.is_array())
        throw wrongOrder;
    std::vector<std::int64_t> ids;
    for (const auto& id : order) {
        // Text such as "3" and fractions such as 3.0 are refused, not converted.
        if (!id.is_number_integer())
            throw wrongOrder;
        ids.push_back(id.get<std::int64_t>());
    }
    db_.write([&](Connection& c) {
        std::set<std::int64_t> all;
        for (const auto& ch : ContentAdminStore::chapters(c))
            all.insert(ch.id);
        // Comparing the sets finds missing and unknown ids, comparing the sizes finds repeated
        // ones. With chapters 1, 2 and 3, the order [1, 2, 4] fails the first test; [1, 2, 2, 3]
        // passes it, since a set drops the repeat, but fails the second with 4 against 3.
        if (std::set<std::int64_t>(ids.begin(), ids.end()) != all || ids.size() != all.size())
            throw wrongOrder;
        ContentAdminStore::reorderChapters(c, ids);
        std::string details;
        // The separator goes in front of each id but the first, giving for example "3, 1, 2". The
        // target stays empty because the change concerns the whole list.
        for (const auto id : ids)
            details += (details.empty() ? "" : ", ") + std::to_string(id);
        AuditLog::record(c, adminId, "admin_chapter_reorder", "", details, clock_.now());
    });
}

json ContentAdminService::tags() {
    return db_.read([](Connection& c) {
        auto list = json::array();
        for (const auto& t : ContentAdminStore::tags(c))
            list.push_back({{"id", t.id}, {"code", t.code}, {"name", t.name}, {"questions", t.questions}});
        return list;
    });
}

json ContentAdminService::addTag(std::int64_t adminId, const json& body) {
    // A code may have up to 60 characters, a name the default 200; both are stored with their
    // blanks already collapsed.
    const auto code = AdminFields::requiredName(body, "code", 60);
    const auto name = AdminFields::requiredName(body, "name");
    return db_.write([&](Connection& c) {
        checkTagNaming(c, code, name, 0);
        const auto id = ContentAdminStore::addTag(c, code, name);
        AuditLog::record(c, adminId, "admin_tag_create", std::to_string(id), code, clock_.now());
        return json{{"id", id}};
    });
}

void ContentAdminService::updateTag(std::int64_t adminId, std::int64_t id, const json& body) {
    const auto code = AdminFields::requiredName(body, "code", 60);
    const auto name = AdminFields::requiredName(body, "name");
    db_.write([&](Connection& c) {
        const auto before = existingTag(c, id);
        // The tag's own id is left out of the comparison, so that changing just the name or just
        // the code does not clash with itself.
        checkTagNaming(c, code, name, id);
        ContentAdminStore::updateTag(c, id, code, name);
        // The entry follows the code, not the name: a change of name alone shows the unchanged
        // code.
        AuditLog::record(c, adminId, "admin_tag_update", std::to_string(id),
                         before.code == code ? code : before.code + " → " + code, clock_.now());
    });
}

void ContentAdminService::removeTag(std::int64_t adminId, std::int64_t id) {
    db_.write([&](Connection& c) {
        // Loaded before the delete, both to refuse an unknown id and because the audit entry needs
        // the code, which is gone afterwards. The number of questions with the tag is not a reason
        // to refuse here, unlike with chapters.
        const auto tag = existingTag(c, id);
        ContentAdminStore::removeTag(c, id);
        AuditLog::record(c, adminId, "admin_tag_delete", std::to_string(id), tag.code, clock_.now());
    });
}

json ContentAdminService::categories() {
    return db_.read([](Connection& c) {
        auto list = json::array();
        for (const auto& k : ContentAdminStore::categories(c))
            list.push_back({{"code", k.code},
                            {"name", k.name},
                            {"active", k.active},
                            {"questionCount", orNull(k.questionCount)},
                            {"durationMinutes", orNull(k.durationMinutes)},
                            {"maxWrong", orNull(k.maxWrong)},
                            {"minCorrect", orNull(k.minCorrect)}});
        return list;
    });
}

void ContentAdminService::updateCategory(std::int64_t adminId, const std::string& code, const json& body) {
    // The update replaces every rule; null marks a rule still to be verified.
    for (const auto* key : {"name", "questionCount", "durationMinutes", "maxWrong", "minCorrect", "active"})
        AdminFields::requirePresent(body, key);
    // Filled by position, so the order must match the fields of CategoryFields; four neighbours
    // have the same type, and the compiler would not notice two of them swapped.
    const CategoryFields fields{
        AdminFields::requiredName(body, "name"),       AdminFields::integer(body, "questionCount"),
        AdminFields::integer(body, "durationMinutes"), AdminFields::integer(body, "maxWrong"),
        AdminFields::integer(body, "minCorrect"),      JsonBody::flag(body, "active")};
    checkExamRules(fields);
    db_.write([&](Connection& c) {
        requireCategoryCode(c, code);
        ContentAdminStore::updateCategory(c, code, fields);
        // The request body is logged as it was sent, so the entry shows the complete set of rules
        // after the change.
        AuditLog::record(c, adminId, "admin_category_update", code, body.dump(), clock_.now());
    });
}

json ContentAdminService::weights(const std::string& category) {
    return db_.read([&](Connection& c) {
        requireCategoryCode(c, category);
        auto answer = json::object();
        // JSON object keys are text, so the chapter id is written as one: {"4": 2.5}. setWeights
        // takes the same shape back. A chapter without a stored weight has no key.
        for (const auto& [chapter, weight] : ContentAdminStore::weights(c, category))
            answer[std::to_string(chapter)] = weight;
        return answer;
    });
}

void ContentAdminService::setWeights(std::int64_t adminId, const std::string& category, const json& body) {
    db_.write([&](Connection& c) {
        requireCategoryCode(c, category);
        std::map<std::int64_t, double> weights;
        for (const auto& [key, value] : body.items()) {
            std::int64_t chapter = 0;
            const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), chapter);
            // The key must be a number from start to end, and the chapter must belong to this
            // category. The lookup comes last, so it runs only with an id that was fully parsed.
            if (error != std::errc() || end != key.data() + key.size() ||
                !CatalogStore::chapterIn(c, chapter, category))
                throw ApiError(400, "unknown_chapter",
                               "Capitolul " + key + " nu face parte din categoria " + category + ".");
            // Bounded, so that the shares of a simulation are computed without overflow.
            if (!value.is_number() || !(value.get<double>() >= 0 && value.get<double>() <= maxWeight))
                throw ApiError(400, "invalid_weight",
                               "Ponderea capitolului " + key + " trebuie să fie un număr între 0 și " +
                                   std::to_string(int(maxWeight)) + ".");
            weights[chapter] = value.get<double>();
        }
        // Reached only after the whole body has passed, so one bad entry leaves the stored weights
        // untouched. Chapters the body does not name lose their weight.
        ContentAdminStore::replaceWeights(c, category, weights);
        AuditLog::record(c, adminId, "admin_weights_update", category, body.dump(), clock_.now());
    });
}

} // namespace velmora
