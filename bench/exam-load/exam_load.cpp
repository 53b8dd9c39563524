// Simulated candidates on loopback: each creates an exam simulation of category B and answers all
// its questions. Prints answers per second and latencies at several concurrencies, the database
// size as answers accumulate, and the progress request's latency as one user's answers grow.
#include "child_process.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <httplib.h>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <thread>
#include <vector>

using nlohmann::json;
using velmora::testing::ChildProcess;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

namespace {

std::string firstLine(ChildProcess& program) {
    auto text = program.line();
    if (text.empty())
        throw std::runtime_error("velmora-server printed nothing");
    return text;
}

// Question id to its right letters, read from the content bank the server loads.
std::map<std::int64_t, std::string> rightAnswers() {
    std::map<std::int64_t, std::string> answers;
    for (const auto& file : fs::directory_iterator(fs::path(VELMORA_CONTENT_DIR) / "questions")) {
        std::ifstream in(file.path());
        for (const auto& q : json::parse(in)) {
            auto letters = q["correctAnswers"].get<std::string>();
            std::sort(letters.begin(), letters.end());
            answers[q["id"].get<std::int64_t>()] = letters;
        }
    }
    return answers;
}

double percentile(std::vector<double> values, double p) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

double ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

struct Bench {
    int port = 0;
    std::map<std::int64_t, std::string> right = rightAnswers();
    std::atomic<std::int64_t> answers{0};
    // Requests whose connection ended without any answer, and requests refused as over capacity.
    std::atomic<std::int64_t> unanswered{0};
    std::atomic<std::int64_t> busy{0};

    void tally(const httplib::Result& res) {
        if (!res)
            ++unanswered;
        else if (res->status == 503)
            ++busy;
    }

    // One simulation, three mistakes at random places (it still passes, so it never stops early).
    // Answer latencies go to `latencies` when given. False when a request failed.
    bool simulation(httplib::Client& client, std::mt19937& random, std::vector<double>* latencies) {
        const auto exam =
            client.Post("/api/exams", R"({"category":"B","mode":"simulare"})", "application/json");
        if (!exam || exam->status != 201) {
            tally(exam);
            std::fprintf(stderr, "simulation refused: %s\n",
                         exam ? exam->body.c_str() : httplib::to_string(exam.error()).c_str());
            return false;
        }
        const auto body = json::parse(exam->body);
        const std::string path = "/api/exams/" + std::to_string(body["id"].get<std::int64_t>()) + "/answers";
        const auto count = body["questions"].size();
        std::vector<bool> wrong(count, false);
        for (int i = 0; i < 3; ++i)
            wrong[random() % count] = true;
        for (std::size_t i = 0; i < count; ++i) {
            const auto id = body["questions"][i]["question"]["id"].get<std::int64_t>();
            const auto& letters = right.at(id);
            const std::string selected = wrong[i] ? (letters == "A" ? "B" : "A") : letters;
            const auto start = Clock::now();
            const auto res = client.Post(path, json({{"questionId", id}, {"selected", selected}}).dump(),
                                         "application/json");
            if (!res || res->status != 200) {
                tally(res);
                std::fprintf(stderr, "answer refused: %s\n",
                             res ? res->body.c_str() : httplib::to_string(res.error()).c_str());
                return false;
            }
            if (latencies)
                latencies->push_back(ms(Clock::now() - start));
            ++answers;
        }
        return true;
    }

    std::unique_ptr<httplib::Client> client(const std::string& token) {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", port);
        c->set_bearer_token_auth(token);
        c->set_read_timeout(30);
        c->set_keep_alive(true);
        // Headers and body leave as two writes; with Nagle the body waits until the headers are
        // acknowledged. EXAM_LOAD_NAGLE=1 keeps Nagle on, as the library's client does by default.
        c->set_tcp_nodelay(!std::getenv("EXAM_LOAD_NAGLE"));
        return c;
    }

    // `candidates` threads, each with its own account and keep-alive connection, for `seconds`.
    void throughput(const std::vector<std::string>& tokens, std::size_t candidates, int seconds) {
        std::vector<std::vector<double>> latencies(candidates);
        std::atomic<bool> stop{false};
        const auto before = answers.load();
        const auto unansweredBefore = unanswered.load();
        const auto busyBefore = busy.load();
        const auto start = Clock::now();
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < candidates; ++i)
            threads.emplace_back([&, i] {
                auto c = client(tokens[i]);
                std::mt19937 random{unsigned(i)};
                while (!stop)
                    simulation(*c, random, &latencies[i]);
            });
        std::this_thread::sleep_for(std::chrono::seconds(seconds));
        stop = true;
        for (auto& t : threads)
            t.join();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        std::vector<double> all;
        for (const auto& l : latencies)
            all.insert(all.end(), l.begin(), l.end());
        std::printf("candidates %3zu: %8.0f answers/s  p50 %6.2f ms  p99 %6.2f ms  (%zu answers)  "
                    "no reply %lld (target 0), 503 busy %lld\n",
                    candidates, double(answers - before) / elapsed, percentile(all, 0.50),
                    percentile(all, 0.99), all.size(), (long long)(unanswered - unansweredBefore),
                    (long long)(busy - busyBefore));
    }

    // One thread per token, whole simulations, until `done` holds; counts answers into `counter` too.
    template <typename Done>
    void parallel(const std::vector<std::string>& tokens, Done done, std::atomic<std::int64_t>* counter) {
        std::vector<std::thread> threads;
        for (std::size_t i = 0; i < tokens.size(); ++i)
            threads.emplace_back([&, i] {
                auto c = client(tokens[i]);
                std::mt19937 random{unsigned(1000 + i)};
                while (!done()) {
                    std::vector<double> latencies;
                    simulation(*c, random, &latencies);
                    if (counter)
                        *counter += std::int64_t(latencies.size());
                }
            });
        for (auto& t : threads)
            t.join();
    }

    void progressLatency(httplib::Client& c, std::int64_t userAnswers) {
        std::vector<double> times;
        for (int i = 0; i < 30; ++i) {
            const auto start = Clock::now();
            const auto res = c.Get("/api/me/progress/B");
            if (!res || res->status != 200)
                throw std::runtime_error("progress request failed");
            times.push_back(ms(Clock::now() - start));
        }
        std::printf("progress, user with %6lld answers: p50 %6.2f ms  p99 %6.2f ms\n", (long long)userAnswers,
                    percentile(times, 0.5), percentile(times, 0.99));
    }
};

std::uintmax_t sizeOf(const fs::path& file) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

} // namespace

// VELMORA_SERVER names another program to start instead, e.g. a script that runs the service under a
// profiler.
std::string serverProgram() {
    const char* other = std::getenv("VELMORA_SERVER");
    return other && *other ? other : VELMORA_SERVER_PROGRAM;
}

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    // "throughput" stops after the first section, for quick runs while tuning; the numbers after it
    // choose the concurrencies (and so how many accounts are made, which takes most of a short run).
    const bool throughputOnly = argc > 2 && std::string(argv[2]) == "throughput";
    std::vector<std::size_t> concurrencies;
    for (int i = 3; throughputOnly && i < argc; ++i)
        concurrencies.push_back(std::size_t(std::atoi(argv[i])));
    if (concurrencies.empty())
        concurrencies = {1, 8, 64, 256};
    std::string pattern = (fs::temp_directory_path() / "velmora-exam-load-XXXXXX").string();
    const fs::path data = ::mkdtemp(pattern.data());
    const std::size_t maxCandidates =
        std::max<std::size_t>(64, *std::max_element(concurrencies.begin(), concurrencies.end()));

    std::vector<std::string> refresh;
    for (std::size_t i = 0; i <= maxCandidates; ++i) {
        ChildProcess cli(serverProgram(), {"--data", data.string(), "create-passwordless-user",
                                           "candidat" + std::to_string(i) + "@example.test", "Candidat"});
        refresh.push_back(firstLine(cli));
        cli.wait();
    }
    // The server goes on; its output is not read after this line.
    ChildProcess server(serverProgram(), {"--data", data.string(), "--listen", "127.0.0.1:0"});
    const auto listening = firstLine(server);
    Bench bench;
    bench.port = std::stoi(listening.substr(listening.rfind(':') + 1));
    std::vector<std::string> tokens;
    {
        httplib::Client c("127.0.0.1", bench.port);
        // A service under a profiler may take longer than the library's 5 s for its first answers.
        c.set_read_timeout(30);
        for (const auto& r : refresh) {
            const auto res =
                c.Post("/api/auth/refresh", json({{"refreshToken", r}}).dump(), "application/json");
            tokens.push_back(json::parse(res->body)["accessToken"]);
        }
    }
    const auto heavyToken = tokens.back();
    tokens.pop_back();

    std::printf("== throughput (%d s each)\n", seconds);
    for (std::size_t n : concurrencies)
        bench.throughput(tokens, n, seconds);
    // The later phases keep the 64 candidates their earlier figures were measured with.
    tokens.resize(64);
    if (throughputOnly) {
        server.kill(SIGTERM);
        fs::remove_all(data);
        return 0;
    }

    std::printf("== progress request as one user's answers grow\n");
    auto heavy = bench.client(heavyToken);
    std::atomic<std::int64_t> own{0};
    bench.progressLatency(*heavy, 0);
    for (std::int64_t mark : {1000, 5000, 10000, 20000}) {
        bench.parallel(
            std::vector<std::string>(8, heavyToken), [&] { return own >= mark; }, &own);
        bench.progressLatency(*heavy, own);
    }

    std::printf("== database size\n");
    for (std::int64_t mark : {25000, 50000, 100000}) {
        bench.parallel(
            tokens, [&] { return bench.answers >= mark; }, nullptr);
        std::printf("after %6lld answers: velmora.db %6.1f MB, WAL %5.1f MB\n",
                    (long long)bench.answers.load(), double(sizeOf(data / "velmora.db")) / 1e6,
                    double(sizeOf(data / "velmora.db-wal")) / 1e6);
    }
    server.kill(SIGTERM);
    fs::remove_all(data);
    return 0;
}
