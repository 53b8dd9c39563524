// The content bank loader on a bank made from the input. The input is one JSON object whose members
// "categories", "domains", "chapters", "tags" and "questions" replace those files of a small bank;
// a bad bank must be refused with an exception and leave the database empty.
#include "store/content_loader.h"

#include "store/database.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

fs::path work;

void removeWork() {
    fs::remove_all(work);
}

void write(const fs::path& file, const json& value) {
    std::ofstream(file) << value.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::int64_t rows(velmora::Database& db, const char* table) {
    return db.read([&](velmora::Connection& c) {
        auto& s = c.prepare(std::string("SELECT COUNT(*) FROM ") + table);
        s.step();
        return s.integer(0);
    });
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (fs::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
    work = ::mkdtemp(pattern.data());
    std::atexit(removeWork);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = json::parse(data, data + size, nullptr, false);
    if (!input.is_object())
        return -1;
    const fs::path bank = work / "bank";
    fs::remove_all(bank);
    fs::create_directories(bank / "questions");
    for (const char* name : {"categories", "domains", "chapters", "tags"}) {
        const fs::path file = std::string(name) + ".json";
        if (input.contains(name))
            write(bank / file, input[name]);
        else
            fs::copy_file(fs::path(VELMORA_FIXTURE_CONTENT_DIR) / file, bank / file);
    }
    if (input.contains("questions"))
        write(bank / "questions" / "part1.json", input["questions"]);
    else
        fs::copy(fs::path(VELMORA_FIXTURE_CONTENT_DIR) / "questions", bank / "questions");

    const fs::path dbFile = work / "velmora.db";
    {
        velmora::Database db(dbFile);
        bool loaded = false;
        try {
            loaded = velmora::ContentLoader::loadIfEmpty(db, bank);
        } catch (const std::exception&) {
        }
        if (!loaded && (rows(db, "categories") != 0 || rows(db, "questions") != 0)) {
            std::fprintf(stderr, "a refused bank left rows behind\n");
            std::abort();
        }
        db.close();
    }
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(dbFile.string() + suffix);
    return 0;
}
