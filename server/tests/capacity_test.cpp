// What the service does when it is short of threads, connections or hashing turns: cheap requests
// keep being served, and every request gets an answer (503 with Retry-After at worst).
#include "raw_connection.h"
#include "test_server.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <latch>
#include <mutex>
#include <thread>
#include <vector>

using namespace velmora;
using namespace velmora::testing;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

std::unique_ptr<httplib::Client> clientFor(const TestServer& t) {
    auto c = std::make_unique<httplib::Client>("127.0.0.1", t.port());
    c->set_read_timeout(60);
    c->set_keep_alive(true);
    return c;
}

int retryAfter(const httplib::Response& res) {
    const auto value = res.get_header_value("Retry-After");
    return value.empty() ? 0 : std::stoi(value);
}

struct Answer {
    bool arrived = false;
    int status = 0;
    int retryAfter = 0;
    std::string body;
};

// Waits for `done` up to `bound` (a generous limit, not a timing target).
template <typename Done> bool within(std::chrono::seconds bound, Done done) {
    const auto until = std::chrono::steady_clock::now() + bound;
    for (;;) {
        if (done())
            return true;
        if (std::chrono::steady_clock::now() >= until)
            return false;
        std::this_thread::sleep_for(10ms);
    }
}

} // namespace

TEST(Capacity, SignInsPastTheHashingQueueAreRefusedWhileCheapRequestsGoOn) {
    TestServer t([](ServerOptions& o) {
        o.threads = 4;
        o.hashesAtOnce = 1;
        o.hashesWaiting = 2;
        // Slow enough that the queued sign-ins are still hashing when the others arrive.
        o.passwordCost = {6, 64u * 1024 * 1024};
    });
    constexpr int signIns = 8;
    std::mutex mutex;
    std::condition_variable changed;
    int refused = 0, finished = 0;
    std::vector<Answer> replies(signIns);
    std::vector<std::thread> threads;
    for (int i = 0; i < signIns; ++i)
        threads.emplace_back([&, i] {
            auto c = clientFor(t);
            const auto reply = c->Post("/api/auth/login",
                                       json{{"email", "necunoscut" + std::to_string(i) + "@example.test"},
                                            {"password", "parola-gresita-1"}}
                                           .dump(),
                                       "application/json");
            const std::lock_guard lock(mutex);
            refused += reply && reply->status == 503;
            ++finished;
            if (reply)
                replies[i] = {true, reply->status, retryAfter(*reply), reply->body};
            changed.notify_all();
        });
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return refused > 0 || finished == signIns; });
    }
    // At the first refusal the queue is full: two sign-ins still wait for their hash, so a cheap
    // request answered now did not wait behind them.
    const auto categories = t.get("/api/categories");
    bool signInsStillRunning = false;
    {
        const std::lock_guard lock(mutex);
        signInsStillRunning = finished < signIns;
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(categories.status, 200);
    EXPECT_TRUE(signInsStillRunning);
    int hashed = 0;
    for (const auto& reply : replies) {
        ASSERT_TRUE(reply.arrived);
        if (reply.status == 401) {
            ++hashed;
            continue;
        }
        EXPECT_EQ(reply.status, 503);
        EXPECT_GE(reply.retryAfter, 1);
        const auto body = json::parse(reply.body);
        EXPECT_EQ(body["error"], "busy");
        EXPECT_FALSE(body["message"].get<std::string>().empty());
    }
    EXPECT_EQ(refused, signIns - hashed);
    EXPECT_GE(refused, 1);
    EXPECT_GE(hashed, 3); // the one hashing and the two queued
}

struct TrickleCase {
    const char* name;
    std::string head; // sent at once
    std::string drip; // then sent again and again, a little at a time
};

void PrintTo(const TrickleCase& c, std::ostream* os) {
    *os << c.name;
}

class TrickledRequest : public ::testing::TestWithParam<TrickleCase> {};

TEST_P(TrickledRequest, IsCutAtTheRequestDeadline) {
    TestServer t([](ServerOptions& o) { o.requestDeadline = 1s; });
    RawConnection raw(t.server().url());
    ASSERT_TRUE(raw.connected());
    ASSERT_TRUE(raw.write(GetParam().head));
    // Each piece comes well inside any per-read time-out; only a deadline for the whole request ends it.
    const bool ended = within(20s, [&] {
        if (raw.answerWaiting() || !raw.write(GetParam().drip))
            return true;
        std::this_thread::sleep_for(200ms);
        return false;
    });
    ASSERT_TRUE(ended);
    const auto [status, body] = raw.readAnswer();
    EXPECT_EQ(status, 408);
    EXPECT_EQ(body.value("error", ""), "request_timeout") << body;
    EXPECT_FALSE(body.value("message", "").empty());
}

INSTANTIATE_TEST_SUITE_P(
    Capacity, TrickledRequest,
    ::testing::Values(TrickleCase{"HeaderLines", "GET /api/categories HTTP/1.1\r\nHost: localhost\r\n",
                                  "X-Inca-Un-Antet: 1\r\n"},
                      TrickleCase{"Body",
                                  "POST /api/auth/login HTTP/1.1\r\nHost: localhost\r\n"
                                  "Content-Type: application/json\r\nContent-Length: 60000\r\n\r\n",
                                  " "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Capacity, KeepAliveConnectionsBeyondTheThreadsAreAllServed) {
    constexpr int connections = 8;
    TestServer t([](ServerOptions& o) {
        o.threads = 2;
        o.keepAlive = 60s;
    });
    std::atomic<int> first{0}, second{0};
    std::latch again(1);
    std::vector<std::thread> threads;
    for (int i = 0; i < connections; ++i)
        threads.emplace_back([&] {
            auto c = clientFor(t);
            const auto reply = c->Get("/api/categories");
            first += reply && reply->status == 200;
            // The connection stays open and idle until every other one was answered.
            again.wait();
            const auto next = c->Get("/api/categories");
            second += next && next->status == 200;
        });
    EXPECT_TRUE(within(30s, [&] { return first == connections; })) << first << " answered";
    again.count_down();
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(second, connections);
}

TEST(Capacity, AConnectionPastTheLimitIsAnsweredBusyAndItsPlaceFreesOnClose) {
    TestServer t([](ServerOptions& o) { o.maxConnections = 3; });
    std::vector<std::unique_ptr<httplib::Client>> held;
    for (int i = 0; i < 3; ++i) {
        held.push_back(clientFor(t));
        ASSERT_EQ(held.back()->Get("/api/categories")->status, 200);
    }
    auto extra = clientFor(t);
    const auto refused = extra->Get("/api/categories");
    ASSERT_TRUE(refused) << httplib::to_string(refused.error());
    EXPECT_EQ(refused->status, 503);
    EXPECT_GE(retryAfter(*refused), 1);
    EXPECT_EQ(json::parse(refused->body)["error"], "busy");
    // The held connections are still served.
    EXPECT_EQ(held[0]->Get("/api/categories")->status, 200);
    held.pop_back();
    EXPECT_TRUE(within(20s, [&] {
        const auto reply = clientFor(t)->Get("/api/categories");
        return reply && reply->status == 200;
    }));
}

TEST(Capacity, ClientsTricklingTheirHeadsHoldNoThread) {
    TestServer t([](ServerOptions& o) {
        o.threads = 2;
        o.requestDeadline = 120s;
    });
    // Far more slow clients than threads, each with a request begun and never finished.
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 70; ++i) {
        slow.push_back(std::make_unique<RawConnection>(t.server().url()));
        ASSERT_TRUE(slow.back()->write("GET /api/categories HTTP/1.1\r\nHost: localhost\r\nX-Incet: "));
    }
    const auto c = clientFor(t);
    c->set_read_timeout(20);
    const auto reply = c->Get("/api/categories");
    ASSERT_TRUE(reply) << httplib::to_string(reply.error());
    EXPECT_EQ(reply->status, 200);
}

// One client address may not take every connection: past its share it is refused, and when the
// service is full a newcomer takes the place of an idle connection of the client that holds most.
TEST(Capacity, ConnectionsAreSharedBetweenClientAddresses) {
    TestServer t([](ServerOptions& o) {
        o.maxConnections = 4;
        o.maxConnectionsPerClient = 3;
        o.keepAlive = 60s;
    });
    const std::string request = "GET /api/categories HTTP/1.1\r\nHost: localhost\r\n\r\n";
    const auto askFrom = [&](const char* address) {
        auto raw = std::make_unique<RawConnection>(t.server().url(), address);
        EXPECT_TRUE(raw->write(request));
        const int status = raw->readAnswer().first;
        return std::pair{std::move(raw), status};
    };
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 3; ++i) {
        auto [raw, status] = askFrom("127.0.0.2");
        EXPECT_EQ(status, 200) << "connection " << i;
        held.push_back(std::move(raw));
    }
    EXPECT_EQ(askFrom("127.0.0.2").second, 503) << "past the client's share";
    auto [second, secondStatus] = askFrom("127.0.0.3");
    EXPECT_EQ(secondStatus, 200);
    // Full now: the third client is served in place of one of the first client's idle connections.
    auto [third, thirdStatus] = askFrom("127.0.0.4");
    EXPECT_EQ(thirdStatus, 200);
    int stillServed = 0;
    for (auto& raw : held)
        stillServed += raw->write(request) && raw->readAnswer().first == 200;
    EXPECT_EQ(stillServed, 2);
}
