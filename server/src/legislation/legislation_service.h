#pragma once

#include "legislation/legislation_store.h"
#include "store/database.h"

#include <nlohmann/json.hpp>
#include <string>

namespace velmora {

// The reader's documents: the index of laws and pages, one law chapter, one page; the exam question
// sets of a chapter or page come from the bank, for the asked category.
class LegislationService {
public:
    LegislationService(Database& db, const LegislationStore& store);

    nlohmann::json laws() const;
    nlohmann::json pages() const;
    // 404 for an unknown law, chapter or category.
    nlohmann::json chapter(const std::string& law, const std::string& slug,
                           const std::string& category) const;
    nlohmann::json page(const std::string& code, const std::string& category) const;

private:
    nlohmann::json questionSets(const std::vector<std::int64_t>& chapters, const std::string& category) const;

    Database& db_;
    const LegislationStore& store_;
};

} // namespace velmora
