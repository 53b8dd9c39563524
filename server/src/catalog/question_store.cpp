#include "catalog/question_store.h"

namespace velmora {

QuestionText QuestionStore::question(Connection& c, std::int64_t questionId) {
    auto& s = c.prepare("SELECT text, image, option_a, option_b, option_c FROM questions WHERE id = ?");
    s.with(questionId);
    s.step();
    QuestionText q{s.text(0), s.optText(1), s.text(2), s.text(3), s.text(4)};
    s.reset();
    return q;
}

Solution QuestionStore::solution(Connection& c, std::int64_t questionId) {
    auto& s = c.prepare("SELECT correct_answers, explanation, legal_reference FROM questions WHERE id = ?");
    s.with(questionId);
    s.step();
    Solution solution{s.text(0), s.optText(1), s.optText(2), {}};
    s.reset();
    auto& v = c.prepare("SELECT video FROM question_videos WHERE question_id = ? ORDER BY position");
    v.with(questionId);
    while (v.step())
        solution.videos.push_back(v.text(0));
    return solution;
}

std::optional<QuestionChapter> QuestionStore::chapterOf(Connection& c, std::int64_t questionId) {
    auto& s = c.prepare(
        "SELECT ch.id, ch.position, ch.name FROM questions q JOIN chapters ch ON ch.id = q.chapter_id "
        "WHERE q.id = ?");
    s.with(questionId);
    std::optional<QuestionChapter> chapter;
    if (s.step())
        chapter = QuestionChapter{s.integer(0), s.integer(1), s.text(2)};
    s.reset();
    return chapter;
}

bool QuestionStore::activeIn(Connection& c, std::int64_t questionId, const std::string& category) {
    auto& s = c.prepare("SELECT 1 FROM questions q JOIN question_categories qc ON qc.question_id = q.id "
                        "WHERE q.id = ? AND qc.category_code = ? AND q.active = 1");
    s.with(questionId, category);
    const bool found = s.step();
    s.reset();
    return found;
}

std::vector<std::int64_t> QuestionStore::ofDomain(Connection& c, const std::string& category,
                                                  std::optional<std::int64_t> domainId) {
    auto& s = c.prepare("SELECT q.id FROM questions q "
                        "JOIN question_categories qc ON qc.question_id = q.id AND qc.category_code = ?1 "
                        "JOIN chapters ch ON ch.id = q.chapter_id AND ch.unsorted = 0 "
                        "WHERE q.active = 1 AND (?2 IS NULL OR ch.domain_id = ?2) ORDER BY q.id");
    s.with(category, domainId);
    std::vector<std::int64_t> ids;
    while (s.step())
        ids.push_back(s.integer(0));
    return ids;
}

std::vector<std::int64_t> QuestionStore::withVideo(Connection& c, const std::string& category,
                                                   std::optional<std::int64_t> chapterId,
                                                   std::optional<std::int64_t> questionId) {
    auto& s =
        c.prepare("SELECT q.id FROM questions q "
                  "JOIN question_categories qc ON qc.question_id = q.id AND qc.category_code = ?1 "
                  "WHERE q.active = 1 AND (?2 IS NULL OR q.chapter_id = ?2) AND (?3 IS NULL OR q.id = ?3) "
                  "AND EXISTS (SELECT 1 FROM question_videos v WHERE v.question_id = q.id "
                  " AND trim(v.video) <> '') ORDER BY q.id");
    s.with(category, chapterId, questionId);
    std::vector<std::int64_t> ids;
    while (s.step())
        ids.push_back(s.integer(0));
    return ids;
}

std::vector<VideoChapter> QuestionStore::videoChapters(Connection& c, const std::string& category) {
    auto& s = c.prepare("SELECT ch.id, ch.name, COUNT(*) FROM questions q "
                        "JOIN question_categories qc ON qc.question_id = q.id AND qc.category_code = ? "
                        "JOIN chapters ch ON ch.id = q.chapter_id AND ch.unsorted = 0 "
                        "WHERE q.active = 1 AND EXISTS (SELECT 1 FROM question_videos v "
                        " WHERE v.question_id = q.id AND trim(v.video) <> '') "
                        "GROUP BY ch.id ORDER BY ch.position, ch.id");
    s.with(category);
    std::vector<VideoChapter> list;
    while (s.step())
        list.push_back({s.integer(0), s.text(1), s.integer(2)});
    return list;
}

std::vector<std::int64_t> QuestionStore::taggedTraps(Connection& c, const std::string& category) {
    auto& s =
        c.prepare("SELECT qt.question_id FROM question_tags qt JOIN tags t ON t.id = qt.tag_id "
                  "JOIN question_categories qc ON qc.question_id = qt.question_id AND qc.category_code = ? "
                  "JOIN questions q ON q.id = qt.question_id AND q.active = 1 "
                  "JOIN chapters ch ON ch.id = q.chapter_id AND ch.unsorted = 0 "
                  "WHERE t.code = 'capcana' ORDER BY qt.question_id");
    s.with(category);
    std::vector<std::int64_t> ids;
    while (s.step())
        ids.push_back(s.integer(0));
    return ids;
}

std::set<std::int64_t> QuestionStore::chaptersWithVideo(Connection& c) {
    auto& s =
        c.prepare("SELECT DISTINCT q.chapter_id FROM questions q WHERE q.active = 1 AND EXISTS "
                  "(SELECT 1 FROM question_videos v WHERE v.question_id = q.id AND trim(v.video) <> '')");
    std::set<std::int64_t> chapters;
    while (s.step())
        chapters.insert(s.integer(0));
    return chapters;
}

} // namespace velmora
