#include "legislation/legislation_store.h"
#include "test_server.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>

using namespace velmora;
using namespace velmora::testing;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

class LegislationTest : public ::testing::Test {
protected:
    LegislationTest() { token = t.registerUser("ana@example.test")["accessToken"]; }

    TestServer t;
    std::string token;
};

TEST_F(LegislationTest, IndexListsLawsWithTheirChaptersAndThePagesInFileOrder) {
    EXPECT_EQ(t.get("/api/legi", token).body, json::parse(R"([{
        "cod": "lege-a", "nume": "Legea A", "titlu": "Legea A privind drumurile", "consolidare": "01.02.2025",
        "capitole": [
          {"eticheta": "Capitolul I", "titlu": "Început", "articole": "1–2", "cuGrile": true, "cuVideo": true,
           "slug": "cap-1"},
          {"eticheta": "Capitolul II", "titlu": "Mijloc", "articole": "", "cuGrile": false, "cuVideo": false,
           "slug": "cap-2"},
          {"eticheta": "Capitolul III", "titlu": "Sfârșit", "articole": "3", "cuGrile": true, "cuVideo": false,
           "slug": "cap-3"}]}])"));
    EXPECT_EQ(t.get("/api/pagini", token).body, json::parse(R"([
        {"cod": "prioritate", "titlu": "Prioritatea", "descriere": "Cine trece primul.", "cuGrile": true,
         "cuVideo": false},
        {"cod": "semne", "titlu": "Semne", "descriere": "Fără grile.", "cuGrile": false, "cuVideo": false}])"));
}

TEST_F(LegislationTest, ChapterCarriesItsBlocksNeighboursAndTheCategorysQuestionSets) {
    const auto first = t.get("/api/legi/lege-a/cap-1?category=B", token);
    ASSERT_EQ(first.status, 200) << first.raw;
    EXPECT_EQ(first.body, json::parse(R"({
        "nume": "Legea A", "eticheta": "Capitolul I", "titlu": "Început", "articole": "1–2",
        "consolidare": "01.02.2025",
        "examen": [{"name": "Indicatoare", "questionCount": 1, "chapterId": 1},
                   {"name": "Prioritate", "questionCount": 1, "chapterId": 2}],
        "blocuri": [{"t": "art", "x": "Articolul 1"}, {"t": "alin", "nr": "1.", "nivel": 1, "x": "Primul alineat."}],
        "anterior": null, "urmator": {"eticheta": "Capitolul II", "slug": "cap-2"}})"));

    struct Case {
        std::string path;
        json anterior, urmator, examen;
    };
    const json cap1 = {{"eticheta", "Capitolul I"}, {"slug", "cap-1"}};
    const json cap2 = {{"eticheta", "Capitolul II"}, {"slug", "cap-2"}};
    const json cap3 = {{"eticheta", "Capitolul III"}, {"slug", "cap-3"}};
    const json prioritate = {{"name", "Prioritate"}, {"questionCount", 1}, {"chapterId", 2}};
    // Category A does not study "Prioritate"; chapter 77 is not in the bank.
    for (const auto& c :
         std::vector<Case>{{"/api/legi/lege-a/cap-1?category=A", nullptr, cap2,
                            json::parse(R"([{"name": "Indicatoare", "questionCount": 1, "chapterId": 1}])")},
                           {"/api/legi/lege-a/cap-2?category=B", cap1, cap3, json::array()},
                           {"/api/legi/lege-a/cap-3?category=B", cap2, nullptr, json::array({prioritate})},
                           {"/api/legi/lege-a/cap-3?category=A", cap2, nullptr, json::array()}}) {
        const auto reply = t.get(c.path, token);
        ASSERT_EQ(reply.status, 200) << c.path << reply.raw;
        EXPECT_EQ(reply.body["anterior"], c.anterior) << c.path;
        EXPECT_EQ(reply.body["urmator"], c.urmator) << c.path;
        EXPECT_EQ(reply.body["examen"], c.examen) << c.path;
    }
}

TEST_F(LegislationTest, PageCarriesIntroBlocksAndQuestionSets) {
    const auto reply = t.get("/api/pagini/prioritate?category=B", token);
    ASSERT_EQ(reply.status, 200) << reply.raw;
    EXPECT_EQ(reply.body["titlu"], "Prioritatea");
    EXPECT_EQ(reply.body["intro"], "Pe scurt.");
    EXPECT_EQ(reply.body["examen"],
              json::parse(R"([{"name": "Prioritate", "questionCount": 1, "chapterId": 2}])"));
    ASSERT_EQ(reply.body["blocuri"].size(), 2u);
    EXPECT_EQ(reply.body["blocuri"][0]["randuri"][3],
              json::parse(R"({"celule": ["Pieton", "nu"], "respins": true})"));
    EXPECT_EQ(reply.body["blocuri"][1]["semne"][0]["img"], "/img/semn.png");
    EXPECT_EQ(t.get("/api/pagini/semne?category=B", token).body["intro"], "");
    EXPECT_EQ(t.get("/api/pagini/prioritate?category=A", token).body["examen"], json::array());
}

TEST_F(LegislationTest, UnknownDocumentsAndForeignPathsAreRefused) {
    struct Case {
        std::string path;
        int status;
        std::string error;
    };
    for (const auto& c :
         std::vector<Case>{{"/api/legi/lege-b/cap-1?category=B", 404, "law_not_found"},
                           {"/api/legi/lege-a/cap-9?category=B", 404, "law_chapter_not_found"},
                           {"/api/legi/CAP-1/lege-a?category=B", 404, "law_not_found"},
                           {"/api/pagini/alta?category=B", 404, "page_not_found"},
                           {"/api/pagini/..?category=B", 404, "page_not_found"},
                           {"/api/legi/lege-a/..?category=B", 404, "law_chapter_not_found"},
                           {"/api/legi/..%2Flegi/lege-a.json?category=B", 404, "not_found"},
                           {"/api/pagini/..%2F..%2Fcategories.json?category=B", 404, "not_found"},
                           {"/api/pagini/%2E%2E?category=B", 404, "page_not_found"},
                           {"/api/legi/lege-a/cap-1", 400, "bad_request"},
                           {"/api/pagini/prioritate?category=Z", 404, "category_not_found"}}) {
        const auto reply = t.get(c.path, token);
        EXPECT_EQ(reply.status, c.status) << c.path;
        EXPECT_EQ(reply.body["error"], c.error) << c.path;
        EXPECT_FALSE(reply.body["message"].get<std::string>().empty()) << c.path;
    }
    for (const std::string path : {"/api/legi", "/api/pagini", "/api/legi/lege-a/cap-1?category=B",
                                   "/api/pagini/prioritate?category=B"})
        EXPECT_EQ(t.get(path).status, 401) << path;
}

// A content folder holding one law file, with the fixture's picture.
class MalformedLaw : public ::testing::TestWithParam<std::pair<std::string, std::string>> {};

TEST_P(MalformedLaw, IsRefusedNamingTheFileAndTheFault) {
    const fs::path dir = fs::temp_directory_path() / ("velmora-legi-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "legi");
    fs::create_directories(dir / "img");
    fs::copy_file(fs::path(VELMORA_TEST_CONTENT_DIR) / "img" / "semn.png", dir / "img" / "semn.png");
    std::ofstream(dir / "legi" / "l.json")
        << R"({"cod": "l", "nume": "L", "titlu": "Legea L", "consolidare": "2025", "capitole": [)" +
               GetParam().first + "]}";
    try {
        LegislationStore::load(dir);
        ADD_FAILURE() << "loaded: " << GetParam().first;
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("l.json"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().second), std::string::npos) << e.what();
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedLaw,
    ::testing::Values(
        std::pair{R"({"slug": "a", "eticheta": "I", "titlu": "A", "blocuri": [{"t": "H2", "x": "x"}]})",
                  "unknown block type \"H2\""},
        std::pair{R"({"slug": "a", "eticheta": "I", "titlu": "A", "blocuri": [{"t": "tabel", "randuri": [
                  {"celule": ["a", "b"], "antet": true}, {"celule": ["c", "d", "e"]}]}]})",
                  "table row \"c\" has 3 cells"},
        std::pair{R"({"slug": "a", "eticheta": "I", "titlu": "A", "blocuri": [{"t": "tabel", "randuri": [
                  {"celule": ["a", "b"], "antet": true}, {"celule": ["c"]}]}]})",
                  "table row \"c\" has 1 cells"},
        std::pair{R"({"slug": "a", "eticheta": "I", "titlu": "A", "blocuri": [{"t": "semne", "semne": [
                  {"img": "/img/semn.png", "cod": "A1"}, {"img": "/img/lipsa.png", "cod": "A2"}]}]})",
                  "sign picture /img/lipsa.png"},
        std::pair{R"({"slug": "a", "eticheta": "I", "titlu": "A", "blocuri": [{"t": "semne", "semne": [
                  {"img": "/img/../legi/l.json", "cod": "A1"}]}]})",
                  "sign picture /img/../legi/l.json"},
        std::pair{
            R"({"slug": "a", "eticheta": "I", "titlu": "A"}, {"slug": "a", "eticheta": "II", "titlu": "B"})",
            "chapter slug a repeated"},
        std::pair{R"({"slug": "a", "eticheta": "I", "titlu": "A", "blocuri": [{"t": "alin", "nr": "1."}]})",
                  "block without text"}));

// The shipped texts load, and their question sets name chapters of the shipped bank.
TEST(DemoLegislation, LoadsAndNamesOnlyChaptersOfTheBank) {
    const fs::path dir = VELMORA_DEMO_CONTENT_DIR;
    const auto store = LegislationStore::load(dir);
    std::set<std::int64_t> bank;
    for (const auto& chapter : json::parse(std::ifstream(dir / "chapters.json")))
        bank.insert(chapter.at("id").get<std::int64_t>());
    std::vector<std::pair<std::string, std::vector<std::int64_t>>> sets;
    for (const auto& law : store.laws())
        for (const auto& chapter : law.chapters)
            sets.emplace_back(law.code + "/" + chapter.slug, chapter.examChapters);
    for (const auto& page : store.pages())
        sets.emplace_back(page.code, page.examChapters);
    ASSERT_NE(store.law("oug-195-2002"), nullptr);
    for (const auto& [where, ids] : sets)
        for (const auto id : ids)
            EXPECT_TRUE(bank.contains(id)) << where << " names chapter " << id;
}

} // namespace
