#include "store/content_loader.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace velmora {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// The bank's files name the chapter that collects unsorted questions; once loaded it is known by its flag.
const std::string unsortedChapter = "De clasificat";

json readFile(const fs::path& file) {
    std::ifstream in(file);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());
    try {
        return json::parse(in);
    } catch (const json::exception& e) {
        throw std::runtime_error(file.string() + ": " + e.what());
    }
}

// A whole number; a fraction or a number past the 64-bit range (1e30) is refused, not cut to fit.
std::int64_t wholeNumber(const json& value, const char* key) {
    if (!value.is_number_integer() || (value.is_number_unsigned() && value.get<std::uint64_t>() > INT64_MAX))
        throw std::runtime_error(std::string(key) + " must be a whole number");
    return value.get<std::int64_t>();
}

std::int64_t intAt(const json& j, const char* key) {
    return wholeNumber(j.at(key), key);
}

std::optional<std::int64_t> optInt(const json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return std::nullopt;
    return wholeNumber(*it, key);
}

std::optional<std::string> optText(const json& j, const char* key) {
    const auto it = j.find(key);
    if (it == j.end() || it->is_null())
        return std::nullopt;
    return it->get<std::string>();
}

std::string answersOf(const json& q) {
    std::string letters = q.at("correctAnswers").get<std::string>();
    std::sort(letters.begin(), letters.end());
    const bool valid =
        !letters.empty() && letters.size() <= 3 &&
        std::all_of(letters.begin(), letters.end(), [](char c) { return c >= 'A' && c <= 'C'; }) &&
        std::adjacent_find(letters.begin(), letters.end()) == letters.end();
    if (!valid)
        throw std::runtime_error("correctAnswers must be one to three of the letters A, B, C");
    return letters;
}

void loadCategories(Connection& c, const json& list) {
    int position = 0;
    for (const auto& category : list)
        c.prepare(
             "INSERT INTO categories (code, name, question_count, duration_minutes, max_wrong, min_correct, "
             "position) VALUES (?, ?, ?, ?, ?, ?, ?)")
            .with(category.at("code").get<std::string>(), category.at("name").get<std::string>(),
                  optInt(category, "questionCount"), optInt(category, "durationMinutes"),
                  optInt(category, "maxWrong"), optInt(category, "minCorrect"), ++position)
            .run();
}

void loadChapters(Connection& c, const json& domains, const json& chapters) {
    int position = 0;
    for (const auto& d : domains)
        c.prepare("INSERT INTO domains (id, name, position) VALUES (?, ?, ?)")
            .with(intAt(d, "id"), d.at("name").get<std::string>(), ++position)
            .run();
    position = 0;
    bool unsortedLoaded = false;
    for (const auto& ch : chapters) {
        const auto name = ch.at("name").get<std::string>();
        const bool unsorted = name == unsortedChapter && !unsortedLoaded;
        unsortedLoaded = unsortedLoaded || unsorted;
        const auto id = intAt(ch, "id");
        c.prepare("INSERT INTO chapters (id, code, name, slug, domain_id, position, unsorted) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?)")
            .with(id, optText(ch, "slug"), name, optText(ch, "slug"), optInt(ch, "domainId"), ++position,
                  unsorted)
            .run();
        for (const auto& code : ch.value("categories", json::array()))
            c.prepare("INSERT INTO chapter_categories (chapter_id, category_code) VALUES (?, ?)")
                .with(id, code.get<std::string>())
                .run();
    }
    // Questions saved without a chapter need it, so a bank without one gets it.
    if (!unsortedLoaded) {
        c.prepare("INSERT INTO chapters (code, name, slug, position, unsorted) VALUES (?1, ?2, ?1, ?3, 1)")
            .with(std::string("de-clasificat"), unsortedChapter, ++position)
            .run();
        c.prepare("INSERT INTO chapter_categories (chapter_id, category_code) SELECT ?, code FROM categories")
            .with(c.lastInsertId())
            .run();
    }
}

void loadQuestion(Connection& c, const json& q, const std::map<std::string, std::int64_t>& tags) {
    const auto id = intAt(q, "id");
    const auto& options = q.at("options");
    const auto image = optText(q, "image");
    if (image && (image->rfind("/img/", 0) != 0 || image->find("..") != std::string::npos))
        throw std::runtime_error("question " + std::to_string(id) + ": image must be a /img/ path");
    c.prepare(
         "INSERT INTO questions (id, slug, chapter_id, text, option_a, option_b, option_c, correct_answers, "
         "explanation, legal_reference, image) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
        .with(id, optText(q, "slug"), intAt(q, "chapterId"), q.at("text").get<std::string>(),
              options.at("A").get<std::string>(), options.at("B").get<std::string>(),
              options.at("C").get<std::string>(), answersOf(q), optText(q, "explanation"),
              optText(q, "legalReference"), image)
        .run();
    for (const auto& code : q.value("categories", json::array()))
        c.prepare("INSERT INTO question_categories (question_id, category_code) VALUES (?, ?)")
            .with(id, code.get<std::string>())
            .run();
    for (const auto& code : q.value("tags", json::array())) {
        const auto tag = tags.find(code.get<std::string>());
        if (tag == tags.end())
            throw std::runtime_error("question " + std::to_string(id) + ": unknown tag " +
                                     code.get<std::string>());
        c.prepare("INSERT INTO question_tags (question_id, tag_id) VALUES (?, ?)")
            .with(id, tag->second)
            .run();
    }
    int position = 0;
    const auto video = q.find("video");
    if (video != q.end() && video->is_array())
        for (const auto& v : *video)
            c.prepare("INSERT INTO question_videos (question_id, position, video) VALUES (?, ?, ?)")
                .with(id, ++position, v.get<std::string>())
                .run();
}

std::vector<fs::path> questionFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".json")
                files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace

bool ContentLoader::loadIfEmpty(Database& db, const fs::path& folder) {
    return db.write([&](Connection& c) {
        auto& loaded = c.prepare("SELECT value FROM meta WHERE key = 'content_loaded'");
        if (loaded.step())
            return false;
        loaded.reset();
        loadCategories(c, readFile(folder / "categories.json"));
        loadChapters(c, readFile(folder / "domains.json"), readFile(folder / "chapters.json"));
        std::map<std::string, std::int64_t> tags;
        for (const auto& t : readFile(folder / "tags.json")) {
            c.prepare("INSERT INTO tags (code, name) VALUES (?, ?)")
                .with(t.at("code").get<std::string>(), t.at("name").get<std::string>())
                .run();
            tags[t.at("code").get<std::string>()] = c.lastInsertId();
        }
        for (const auto& file : questionFiles(folder / "questions")) {
            for (const auto& q : readFile(file)) {
                try {
                    loadQuestion(c, q, tags);
                } catch (const std::exception& e) {
                    throw std::runtime_error(file.string() + ": " + e.what());
                }
            }
        }
        c.prepare("INSERT INTO meta (key, value) VALUES ('content_loaded', '1')").run();
        return true;
    });
}

} // namespace velmora
