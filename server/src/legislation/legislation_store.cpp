#include "legislation/legislation_store.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>

namespace velmora {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Headings, notes and plain paragraphs, then the numbered items of the law (paragraph, letter,
// point) and the two composite blocks.
const std::set<std::string> blockTypes = {"h2", "h3",   "sec", "prg", "art",   "slab", "atentie",
                                          "p",  "alin", "lit", "pct", "tabel", "semne"};

std::vector<fs::path> jsonFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".json")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

json readFile(const fs::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    return json::parse(in);
}

std::string text(const json& j, const char* key) {
    const auto it = j.find(key);
    return it == j.end() || it->is_null() ? std::string() : it->get<std::string>();
}

std::string requiredText(const json& j, const char* key) {
    auto value = text(j, key);
    if (value.empty())
        throw std::runtime_error(std::string("missing \"") + key + "\"");
    return value;
}

std::vector<std::int64_t> examChapters(const json& j) {
    return j.value("examen", std::vector<std::int64_t>{});
}

void checkTable(const json& block) {
    const auto& rows = block.at("randuri");
    if (!rows.is_array() || rows.empty())
        throw std::runtime_error("a table needs rows");
    const std::size_t width = rows.front().at("celule").size();
    for (const auto& row : rows) {
        const std::size_t cells = row.at("celule").size();
        // A section row may hold only its title across the table.
        if (cells != width && !(row.value("sectiune", false) && cells == 1))
            throw std::runtime_error("table row \"" + row.at("celule").front().get<std::string>() +
                                     "\" has " + std::to_string(cells) + " cells, the table " +
                                     std::to_string(width));
    }
}

void checkSigns(const json& block, const fs::path& imgDir) {
    const auto& signs = block.at("semne");
    if (!signs.is_array() || signs.empty())
        throw std::runtime_error("a sign grid needs signs");
    for (const auto& sign : signs) {
        const std::string img = requiredText(sign, "img");
        requiredText(sign, "cod");
        if (!img.starts_with("/img/") || img.find("..") != std::string::npos ||
            !fs::is_regular_file(imgDir / img.substr(5)))
            throw std::runtime_error("sign picture " + img + " is not in img/");
    }
}

json checkedBlocks(const json& owner, const fs::path& imgDir) {
    json blocks = owner.value("blocuri", json::array());
    for (const auto& block : blocks) {
        const std::string type = block.value("t", "p");
        if (!blockTypes.contains(type))
            throw std::runtime_error("unknown block type \"" + type + "\"");
        if (type == "tabel")
            checkTable(block);
        else if (type == "semne")
            checkSigns(block, imgDir);
        else if (text(block, "x").empty())
            throw std::runtime_error("a \"" + type + "\" block without text");
    }
    return blocks;
}

Law readLaw(const json& j, const fs::path& imgDir) {
    Law law{requiredText(j, "cod"),
            requiredText(j, "nume"),
            requiredText(j, "titlu"),
            requiredText(j, "consolidare"),
            {}};
    std::set<std::string> slugs;
    for (const auto& ch : j.at("capitole")) {
        LawChapter chapter{requiredText(ch, "slug"),  requiredText(ch, "eticheta"),
                           requiredText(ch, "titlu"), text(ch, "articole"),
                           examChapters(ch),          {}};
        try {
            chapter.blocks = checkedBlocks(ch, imgDir);
        } catch (const std::exception& e) {
            throw std::runtime_error(chapter.slug + ": " + e.what());
        }
        // The neighbour links go by slug.
        if (!slugs.insert(chapter.slug).second)
            throw std::runtime_error("chapter slug " + chapter.slug + " repeated");
        law.chapters.push_back(std::move(chapter));
    }
    return law;
}

ThematicPage readPage(const json& j, const fs::path& imgDir) {
    return {requiredText(j, "cod"), requiredText(j, "titlu"), requiredText(j, "descriere"),
            text(j, "intro"),       examChapters(j),          checkedBlocks(j, imgDir)};
}

template <typename Item, typename Read>
std::vector<Item> readAll(const fs::path& folder, const fs::path& imgDir, Read read) {
    std::vector<Item> items;
    std::set<std::string> codes;
    for (const auto& file : jsonFiles(folder)) {
        try {
            items.push_back(read(readFile(file), imgDir));
        } catch (const std::exception& e) {
            throw std::runtime_error(file.string() + ": " + e.what());
        }
        if (!codes.insert(items.back().code).second)
            throw std::runtime_error(file.string() + ": code " + items.back().code + " repeated");
    }
    return items;
}

} // namespace

LegislationStore LegislationStore::load(const fs::path& contentDir) {
    LegislationStore store;
    store.laws_ = readAll<Law>(contentDir / "legi", contentDir / "img", readLaw);
    store.pages_ = readAll<ThematicPage>(contentDir / "pagini", contentDir / "img", readPage);
    return store;
}

const Law* LegislationStore::law(const std::string& code) const {
    const auto it = std::find_if(laws_.begin(), laws_.end(), [&](const Law& l) { return l.code == code; });
    return it == laws_.end() ? nullptr : &*it;
}

const ThematicPage* LegislationStore::page(const std::string& code) const {
    const auto it =
        std::find_if(pages_.begin(), pages_.end(), [&](const ThematicPage& p) { return p.code == code; });
    return it == pages_.end() ? nullptr : &*it;
}

} // namespace velmora
