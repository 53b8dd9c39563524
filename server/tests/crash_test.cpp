#include "child_process.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

using nlohmann::json;
using velmora::testing::ChildProcess;
namespace fs = std::filesystem;

namespace {

class CrashTest : public ::testing::Test {
protected:
    CrashTest() {
        std::string pattern = (fs::temp_directory_path() / "velmora-crash-XXXXXX").string();
        dataDir = ::mkdtemp(pattern.data());
    }
    ~CrashTest() override { fs::remove_all(dataDir); }

    // Starts the server on a free port; answers that port.
    std::unique_ptr<ChildProcess> serve(int& port) {
        auto server = std::make_unique<ChildProcess>(
            VELMORA_SERVER_PROGRAM,
            std::vector<std::string>{"--data", dataDir.string(), "--listen", "127.0.0.1:0"});
        const std::string prefix = "velmora-server listening on http://127.0.0.1:";
        for (auto text = server->line(); !text.empty(); text = server->line()) {
            if (text.starts_with(prefix)) {
                port = std::stoi(text.substr(prefix.size()));
                return server;
            }
        }
        throw std::runtime_error("the server did not start");
    }

    fs::path dataDir;
};

struct Acknowledged {
    std::int64_t exam;
    std::int64_t question;
    std::string selected;
};

TEST_F(CrashTest, EveryAcknowledgedAnswerSurvivesAKill) {
    std::string refresh;
    {
        ChildProcess cli(VELMORA_SERVER_PROGRAM,
                         {"--data", dataDir.string(), "create-passwordless-user", "ana@example.test", "Ana"});
        refresh = cli.line();
        ASSERT_EQ(cli.wait(), 0);
    }
    int port = 0;
    auto server = serve(port);
    std::string token;
    {
        httplib::Client client("127.0.0.1", port);
        const auto res =
            client.Post("/api/auth/refresh", json({{"refreshToken", refresh}}).dump(), "application/json");
        ASSERT_TRUE(res && res->status == 200);
        token = json::parse(res->body)["accessToken"];
    }

    std::mutex mutex;
    std::vector<Acknowledged> acknowledged;
    std::atomic<bool> stop{false};
    const auto candidate = [&](int seed) {
        httplib::Client client("127.0.0.1", port);
        client.set_bearer_token_auth(token);
        client.set_read_timeout(10);
        while (!stop) {
            const auto exam = client.Post(
                "/api/exams", json({{"category", "B"}, {"mode", "exercitiu"}}).dump(), "application/json");
            if (!exam || exam->status != 201)
                return;
            const auto body = json::parse(exam->body);
            const auto id = body["id"].get<std::int64_t>();
            int n = seed;
            for (const auto& q : body["questions"]) {
                const auto question = q["question"]["id"].get<std::int64_t>();
                const std::string letters(1, char('A' + n++ % 3));
                const auto res = client.Post("/api/exams/" + std::to_string(id) + "/answers",
                                             json({{"questionId", question}, {"selected", letters}}).dump(),
                                             "application/json");
                if (!res || res->status != 200)
                    return;
                std::lock_guard lock(mutex);
                acknowledged.push_back({id, question, letters});
            }
        }
    };
    std::vector<std::thread> candidates;
    for (int i = 0; i < 4; ++i)
        candidates.emplace_back(candidate, i);
    for (;;) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::lock_guard lock(mutex);
        if (acknowledged.size() >= 150)
            break;
    }
    server->kill(SIGKILL); // while the candidates are still sending
    stop = true;
    for (auto& c : candidates)
        c.join();
    ASSERT_GE(acknowledged.size(), 150u);

    server = serve(port);
    httplib::Client client("127.0.0.1", port);
    client.set_bearer_token_auth(token);
    std::map<std::int64_t, std::map<std::int64_t, std::string>> stored;
    for (const auto& a : acknowledged) {
        if (!stored.count(a.exam)) {
            const auto res = client.Get("/api/exams/" + std::to_string(a.exam));
            ASSERT_TRUE(res && res->status == 200) << a.exam;
            const auto exam = json::parse(res->body);
            for (const auto& q : exam["questions"])
                if (q.contains("selected"))
                    stored[a.exam][q["question"]["id"]] = q["selected"];
        }
        EXPECT_EQ(stored[a.exam][a.question], a.selected) << "exam " << a.exam << ", question " << a.question;
    }
}

} // namespace
