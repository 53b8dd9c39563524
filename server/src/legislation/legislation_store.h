#pragma once

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velmora {

// One chapter of a law as the reader shows it: its blocks in reading order and the bank chapters
// whose exam questions cover it.
struct LawChapter {
    std::string slug;
    std::string label;
    std::string title;
    std::string articles;
    std::vector<std::int64_t> examChapters;
    nlohmann::json blocks;
};

struct Law {
    std::string code;
    std::string name;
    std::string title;
    std::string consolidated;
    std::vector<LawChapter> chapters;
};

struct ThematicPage {
    std::string code;
    std::string title;
    std::string description;
    std::string intro;
    std::vector<std::int64_t> examChapters;
    nlohmann::json blocks;
};

// The laws and thematic pages, read once from the content folder (legi/*.json, pagini/*.json,
// in file-name order) and kept in memory; lookups go by the stored codes only.
class LegislationStore {
public:
    LegislationStore() = default;
    // Throws std::runtime_error naming the file on malformed content: an unknown block type, a table
    // with uneven rows, a sign picture that is not in img/, a repeated code or slug.
    static LegislationStore load(const std::filesystem::path& contentDir);

    const std::vector<Law>& laws() const { return laws_; }
    const std::vector<ThematicPage>& pages() const { return pages_; }
    const Law* law(const std::string& code) const;
    const ThematicPage* page(const std::string& code) const;

private:
    std::vector<Law> laws_;
    std::vector<ThematicPage> pages_;
};

} // namespace velmora
