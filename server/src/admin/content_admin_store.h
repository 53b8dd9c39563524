#pragma once

#include "catalog/catalog_store.h"
#include "store/connection.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

struct AdminChapter {
    std::int64_t id = 0;
    std::optional<std::string> code;
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> legalReference;
    std::int64_t questionCount = 0;
    // The chapter that collects unsorted questions ("De clasificat"): kept, named as it is, and last.
    bool unsorted = false;
};

struct ChapterFields {
    std::optional<std::string> code;
    std::string name;
    std::optional<std::string> description;
    std::optional<std::string> legalReference;
};

struct AdminTag {
    std::int64_t id = 0;
    std::string code;
    std::string name;
    std::int64_t questions = 0;
};

struct CategoryFields {
    std::string name;
    std::optional<std::int64_t> questionCount;
    std::optional<std::int64_t> durationMinutes;
    std::optional<std::int64_t> maxWrong;
    std::optional<std::int64_t> minCorrect;
    bool active = false;
};

// The content structure as the administration edits it: chapters, tags, categories and chapter weights.
class ContentAdminStore {
public:
    // In learning order, the unsorted chapter last.
    static std::vector<AdminChapter> chapters(Connection& c);
    static std::optional<AdminChapter> chapter(Connection& c, std::int64_t id);
    static std::int64_t unsortedChapter(Connection& c);
    // Places the new chapter last among the sorted ones and offers it in every category.
    static std::int64_t addChapter(Connection& c, const ChapterFields& fields);
    static void updateChapter(Connection& c, std::int64_t id, const ChapterFields& fields);
    static void removeChapter(Connection& c, std::int64_t id);
    // Positions follow the order given; the unsorted chapter stays last whatever its place.
    static void reorderChapters(Connection& c, const std::vector<std::int64_t>& ids);
    // Offers the chapter in the category, for questions of that category moved into it.
    static void offerChapter(Connection& c, std::int64_t chapterId, const std::string& category);

    static std::vector<AdminTag> tags(Connection& c);
    static std::optional<AdminTag> tag(Connection& c, std::int64_t id);
    static std::optional<std::int64_t> tagByCode(Connection& c, const std::string& code);
    static std::int64_t addTag(Connection& c, const std::string& code, const std::string& name);
    static void updateTag(Connection& c, std::int64_t id, const std::string& code, const std::string& name);
    static void removeTag(Connection& c, std::int64_t id);

    // Every category, offered or not, in catalogue order.
    static std::vector<Category> categories(Connection& c);
    static bool categoryExists(Connection& c, const std::string& code);
    static void updateCategory(Connection& c, const std::string& code, const CategoryFields& fields);
    // Every weight stored for the category, by chapter id.
    static std::map<std::int64_t, double> weights(Connection& c, const std::string& category);
    static void replaceWeights(Connection& c, const std::string& category,
                               const std::map<std::int64_t, double>& weights);
};

} // namespace velmora
