#pragma once

#include "store/connection.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// A licence category with its exam rules; a rule the bank does not know is empty.
struct Category {
    std::string code;
    std::string name;
    std::optional<std::int64_t> questionCount;
    std::optional<std::int64_t> durationMinutes;
    std::optional<std::int64_t> maxWrong;
    std::optional<std::int64_t> minCorrect;
    bool active = false;
};

struct CategoryChapter {
    std::int64_t id = 0;
    std::string name;
    std::optional<std::string> slug;
    std::optional<std::int64_t> domainId;
    // Active questions of the category in the chapter.
    std::int64_t questionCount = 0;
};

struct Domain {
    std::int64_t id = 0;
    std::string name;
};

// The content bank's categories, domains, chapters and chapter weights. The chapter that collects unsorted
// questions is an editors' bin: no list of chapters or domains offered to learners holds it.
class CatalogStore {
public:
    // The offered categories, in catalogue order.
    static std::vector<Category> categories(Connection& c);
    // The category with that code, offered or not.
    static std::optional<Category> category(Connection& c, const std::string& code);
    // The category's chapters, in catalogue order.
    static std::vector<CategoryChapter> chapters(Connection& c, const std::string& category);
    static bool chapterIn(Connection& c, std::int64_t chapterId, const std::string& category);
    static bool domainExists(Connection& c, std::int64_t domainId);
    // Domains with at least one chapter of the category, in catalogue order.
    static std::vector<Domain> domains(Connection& c, const std::string& category);
    // Names of the domain's chapters in the category, in catalogue order.
    static std::vector<std::string> chapterNames(Connection& c, const std::string& category,
                                                 std::int64_t domainId);
    // Positive chapter weights set for the category, by chapter id.
    static std::map<std::int64_t, double> weights(Connection& c, const std::string& category);
};

} // namespace velmora
