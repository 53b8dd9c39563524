#pragma once

#include "core/clock.h"
#include "store/database.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace velmora {

// Chapters, tags, categories with their exam rules and chapter weights, as administrators edit them.
// Every change is one transaction together with its audit entry.
class ContentAdminService {
public:
    static constexpr std::int64_t maxExamQuestions = 100;
    static constexpr std::int64_t maxExamMinutes = 240;
    // A chapter's weight in a category, from 0 (none) up to this.
    static constexpr double maxWeight = 1000;

    ContentAdminService(Database& db, const Clock& clock);

    nlohmann::json chapters();
    nlohmann::json addChapter(std::int64_t adminId, const nlohmann::json& body);
    void updateChapter(std::int64_t adminId, std::int64_t id, const nlohmann::json& body);
    // Only an empty chapter, and never the unsorted one.
    void removeChapter(std::int64_t adminId, std::int64_t id);
    // `order` holds every chapter id exactly once.
    void reorderChapters(std::int64_t adminId, const nlohmann::json& order);

    nlohmann::json tags();
    nlohmann::json addTag(std::int64_t adminId, const nlohmann::json& body);
    void updateTag(std::int64_t adminId, std::int64_t id, const nlohmann::json& body);
    void removeTag(std::int64_t adminId, std::int64_t id);

    // Every category, offered or not, in catalogue order.
    nlohmann::json categories();
    void updateCategory(std::int64_t adminId, const std::string& code, const nlohmann::json& body);
    nlohmann::json weights(const std::string& category);
    // Replaces all of the category's weights; an empty object clears them.
    void setWeights(std::int64_t adminId, const std::string& category, const nlohmann::json& body);

private:
    Database& db_;
    const Clock& clock_;
};

} // namespace velmora
