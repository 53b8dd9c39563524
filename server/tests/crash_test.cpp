#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <httplib.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// The velmora-server program as a child process, with its standard output read through a pipe.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> args) {
        int out[2];
        if (::pipe(out) != 0)
            throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlives a test that aborted
            ::dup2(out[1], STDOUT_FILENO);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<char*> argv;
            args.insert(args.begin(), VELMORA_SERVER_PROGRAM);
            for (auto& a : args)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        output_ = ::fdopen(out[0], "r");
    }
    ~ServerProcess() {
        if (pid_ > 0)
            kill(SIGKILL);
        if (output_)
            std::fclose(output_);
    }
    // The next line the program printed, without its end; empty at the end of the output.
    std::string line() {
        char buffer[4096];
        if (!std::fgets(buffer, sizeof buffer, output_))
            return {};
        std::string text = buffer;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        return text;
    }
    int wait() {
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }
    void kill(int signal) {
        ::kill(pid_, signal);
        wait();
    }

private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
};

class CrashTest : public ::testing::Test {
protected:
    CrashTest() {
        std::string pattern = (fs::temp_directory_path() / "velmora-crash-XXXXXX").string();
        dataDir = ::mkdtemp(pattern.data());
    }
    ~CrashTest() override { fs::remove_all(dataDir); }

    // Starts the server on a free port; answers that port.
    std::unique_ptr<ServerProcess> serve(int& port) {
        auto server = std::make_unique<ServerProcess>(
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
        ServerProcess cli(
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
