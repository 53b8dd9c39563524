/*
 * Runs a real velmora server through TestServer and checks the life of sign-in sessions over HTTP:
 * rotation of refresh tokens, expiry of access tokens, logout, the session list, the lock after
 * wrong passwords, and the limits and rules of registration. A server test builds its own
 * TestServer, so it starts with an empty data folder and a manual clock that it moves with
 * advance() instead of sleeping. Tokens come from registerUser() or login(), go into later
 * requests, and the outcome is read from status codes, JSON bodies, counted rows and the outbox.
 * Tests that need overlapping requests open their own httplib clients on the server's port. One
 * test calls LoginThrottle directly and passes the times in as arguments.
 */
#include "auth/login_throttle.h"
#include "core/iso_time.h"
#include "raw_connection.h"
#include "test_server.h"

#include <atomic>
#include <gtest/gtest.h>
#include <httplib.h>
#include <mutex>
#include <thread>

using namespace velmora::testing;
using nlohmann::json;

namespace {

// Takes the JSON array from the security-events route. Its elements must be objects with a "type"
// key, because operator[] on a const json asserts on a missing key instead of adding it.
bool hasEvent(const json& events, const std::string& type) {
    for (const auto& e : events)
        if (e["type"] == type)
            return true;
    return false;
}

// count() pastes its argument after "SELECT COUNT(*) FROM ", so a WHERE clause can ride along with
// the table name. The type goes into the SQL text as it is and must hold no quote. Rows of every
// account are counted, not those of one user.
std::int64_t eventCount(TestServer& t, const std::string& type) {
    return t.count("security_events WHERE type = '" + type + "'");
}

int portOf(TestServer& t) {
    const std::string url = t.server().url();
    return std::stoi(url.substr(url.rfind(':') + 1));
}

} // namespace

TEST(Sessions, RefreshRotatesAndAReusedTokenEndsTheWholeFamily) {
    TestServer t;
    const auto first = t.registerUser("ana@example.test");
    const std::string r1 = first["refreshToken"];

    // First rotation: r1 is spent here and r2 takes its place. The ASSERT stops the test on a
    // refusal, since the lines below read tokens out of this body.
    const auto second = t.post("/api/auth/refresh", {{"refreshToken", r1}});
    ASSERT_EQ(second.status, 200) << second.raw;
    const std::string r2 = second.body["refreshToken"];
    const std::string a2 = second.body["accessToken"];
    EXPECT_NE(r1, r2);
    EXPECT_EQ(t.get("/api/auth/me", a2).status, 200);

    // The old token comes back later: refused, and the current one of the same session dies with it.
    t.clock().advance(60);
    // Sixty seconds is well past the ten in which RefreshRepeatTest tolerates a duplicate, so this
    // counts as reuse.
    const auto reuse = t.post("/api/auth/refresh", {{"refreshToken", r1}});
    EXPECT_EQ(reuse.status, 401);
    EXPECT_EQ(reuse.body["error"], "invalid_refresh_token");
    // r2 has never been used, so its refusal can come only from the session having ended.
    EXPECT_EQ(t.post("/api/auth/refresh", {{"refreshToken", r2}}).status, 401);
    // a2 is about a minute old and would last fifteen, so this 401 is the ended session and not
    // expiry.
    EXPECT_EQ(t.get("/api/auth/me", a2).status, 401);

    // A fresh sign-in is needed to read the events, as the tokens of the first session no longer
    // work. It also shows that the account itself stays usable.
    const auto again = t.login("ana@example.test");
    EXPECT_TRUE(
        hasEvent(t.get("/api/auth/security-events", again["accessToken"]).body, "refresh_token_reuse"));
}

// A rotated refresh token sent once more: how long after its rotation, whether the token that
// replaced it was rotated in turn, and whether the session ends for it.
struct RepeatCase {
    const char* name;
    // Seconds added to the manual clock between the last rotation and the repeat; nothing sleeps.
    std::int64_t secondsLater;
    bool rotatedAgain;
    bool endsSession;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RepeatCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RepeatCase& c, std::ostream* os) {
    *os << c.name;
}

class RefreshRepeatTest : public ::testing::TestWithParam<RepeatCase> {};

// Rotates r1 once or twice, moves the clock, sends r1 again and then looks at the newest tokens.
// The repeat itself is refused in all four cases; what differs is whether the session survives it.
TEST_P(RefreshRepeatTest, ADuplicateOfTheJustRotatedTokenIsRefusedWithoutEndingTheSession) {
    const auto& c = GetParam();
    TestServer t;
    const std::string r1 = t.registerUser("ana@example.test")["refreshToken"];
    auto latest = t.post("/api/auth/refresh", {{"refreshToken", r1}}).body;
    // `latest` is not const, so reading a missing key below would quietly insert null. The check
    // stops the test here with the server's answer instead.
    ASSERT_TRUE(latest.contains("refreshToken")) << latest;
    // After a second rotation r1 is two generations old, no longer the token that was just
    // replaced.
    if (c.rotatedAgain) {
        latest = t.post("/api/auth/refresh", {{"refreshToken", latest["refreshToken"]}}).body;
        ASSERT_TRUE(latest.contains("refreshToken")) << latest;
    }
    t.clock().advance(c.secondsLater);

    EXPECT_EQ(t.post("/api/auth/refresh", {{"refreshToken", r1}}).status, 401);
    // At most 11 seconds have passed, far from the fifteen-minute expiry, so a 401 means that the
    // session has ended.
    EXPECT_EQ(t.get("/api/auth/me", latest["accessToken"]).status, c.endsSession ? 401 : 200);
    const auto next = t.post("/api/auth/refresh", {{"refreshToken", latest["refreshToken"]}});
    EXPECT_EQ(next.status, c.endsSession ? 401 : 200) << next.raw;
    // The event must go with the ending: a tolerated duplicate leaves no row, a real reuse leaves
    // exactly one.
    EXPECT_EQ(eventCount(t, "refresh_token_reuse"), c.endsSession ? 1 : 0);
}

// 10 and 11 seconds pin both sides of the limit: the tenth second still tolerates a duplicate, the
// eleventh does not. The last case has no delay at all, so there the second rotation alone makes
// the difference. The names become part of the test names and must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Repeats, RefreshRepeatTest,
                         ::testing::Values(RepeatCase{"AtOnce", 0, false, false},
                                           RepeatCase{"WithinTenSeconds", 10, false, false},
                                           RepeatCase{"AfterTenSeconds", 11, false, true},
                                           RepeatCase{"AfterTheNextRotation", 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Fifty threads send the same token at once. Exactly one may get new tokens, and the other
// forty-nine must count as harmless duplicates, not as reuse that ends the session.
TEST(Sessions, FiftyParallelRefreshesOfOneTokenLeaveTheSessionAlive) {
    TestServer t;
    const std::string r1 = t.registerUser("ana@example.test")["refreshToken"];
    const int port = portOf(t);
    std::atomic<int> issued{0};
    std::mutex mutex;
    std::string winner;
    std::vector<std::thread> threads;
    for (int i = 0; i < 50; ++i)
        threads.emplace_back([&] {
            // One client per thread, because a shared httplib::Client would send the requests one
            // after another.
            httplib::Client client("127.0.0.1", port);
            client.set_read_timeout(30);
            const auto res =
                client.Post("/api/auth/refresh", json{{"refreshToken", r1}}.dump(), "application/json");
            // `res` is empty when no HTTP answer came, so it is tested before its status is read.
            if (res && res->status == 200) {
                ++issued;
                // The counter is atomic but the string is not. If the server wrongly issued two
                // tokens, two threads would write `winner` at once; the lock keeps that a plain
                // failed count below.
                const std::lock_guard lock(mutex);
                winner = json::parse(res->body)["refreshToken"];
            }
        });
    // Joining comes before any read of `winner`: it makes the threads' writes visible here without
    // the lock.
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(issued, 1);
    // The token that was handed out must still rotate, which proves that the losing requests did
    // not end the session.
    EXPECT_EQ(t.post("/api/auth/refresh", {{"refreshToken", winner}}).status, 200);
    EXPECT_EQ(eventCount(t, "refresh_token_reuse"), 0);
}

TEST(Sessions, RefreshRefusesUnknownAndMissingTokens) {
    TestServer t;
    // An unknown token, no token and a null token all get the same 401, not a 400 for the
    // malformed ones.
    for (const json& body :
         {json{{"refreshToken", "nu-exista"}}, json::object(), json{{"refreshToken", nullptr}}}) {
        const auto reply = t.post("/api/auth/refresh", body);
        EXPECT_EQ(reply.status, 401) << body;
        EXPECT_FALSE(reply.body["message"].get<std::string>().empty());
    }
}

TEST(Sessions, AccessTokenLastsFifteenMinutesAndRefreshRenewsIt) {
    TestServer t;
    const auto tokens = t.registerUser("ana@example.test");
    // 899 seconds after registration the token still works; two more make 901 and it is refused.
    // The exact 900th second is not tested.
    t.clock().advance(15 * 60 - 1);
    EXPECT_EQ(t.get("/api/auth/me", tokens["accessToken"]).status, 200);
    t.clock().advance(2);
    EXPECT_EQ(t.get("/api/auth/me", tokens["accessToken"]).status, 401);
    // The refresh token outlives the access token, so an expired client can carry on without the
    // password.
    const auto renewed = t.post("/api/auth/refresh", {{"refreshToken", tokens["refreshToken"]}});
    ASSERT_EQ(renewed.status, 200);
    EXPECT_EQ(t.get("/api/auth/me", renewed.body["accessToken"]).status, 200);
}

TEST(Sessions, LogoutEndsOneSessionAndLogoutAllEndsEvery) {
    TestServer t;
    // The registration is needed so that login() finds an account. It opens a session as well,
    // next to a, b and c.
    t.registerUser("ana@example.test");
    const auto a = t.login("ana@example.test");
    const auto b = t.login("ana@example.test");
    const auto c = t.login("ana@example.test");

    EXPECT_EQ(t.post("/api/auth/logout", {{"refreshToken", a["refreshToken"]}}).status, 200);
    EXPECT_EQ(t.post("/api/auth/refresh", {{"refreshToken", a["refreshToken"]}}).status, 401);
    EXPECT_EQ(t.get("/api/auth/me", a["accessToken"]).status, 401);
    // b belongs to the same account, so this shows that the logout reached one session and not the
    // user.
    EXPECT_EQ(t.get("/api/auth/me", b["accessToken"]).status, 200);
    // Without a token there is nothing to end, and nothing fails.
    EXPECT_EQ(t.post("/api/auth/logout", json::object()).status, 200);

    // This route is told who asks by the access token in the header, while plain logout takes a
    // refresh token in the body. That is why the call without a token further down gets 401 here
    // but 200 there.
    EXPECT_EQ(t.post("/api/auth/logout-all", json::object(), b["accessToken"]).status, 200);
    for (const auto& s : {b, c}) {
        EXPECT_EQ(t.get("/api/auth/me", s["accessToken"]).status, 401);
        EXPECT_EQ(t.post("/api/auth/refresh", {{"refreshToken", s["refreshToken"]}}).status, 401);
    }
    EXPECT_EQ(t.post("/api/auth/logout-all", json::object()).status, 401);
}

TEST(Sessions, ListMarksTheCurrentOneAndClosesOthers) {
    TestServer t;
    t.registerUser("ana@example.test");
    const auto mine = t.login("ana@example.test");
    // Posted by hand because login() sends no device name or type, and the test needs both to find
    // this session in the list.
    const auto other = t.post("/api/auth/login", {{"email", "ana@example.test"},
                                                  {"password", TestServer::password},
                                                  {"deviceName", "Telefon"},
                                                  {"deviceType", "android"}})
                           .body;
    const std::string token = mine["accessToken"];
    const auto list = t.get("/api/auth/sessions", token).body;
    ASSERT_EQ(list["sessions"].size(), 3u); // the registration opened one too
    // Stays 0 when no listed session is an android one; the ASSERT after the loop then stops the
    // test before it deletes a wrong id.
    std::int64_t otherId = 0;
    for (const auto& s : list["sessions"]) {
        EXPECT_TRUE(s.contains("lastUsedAt"));
        if (s["deviceType"] == "android") {
            otherId = s["id"];
            EXPECT_EQ(s["deviceName"], "Telefon");
            EXPECT_EQ(s["ip"], "127.0.0.1");
        }
    }
    ASSERT_NE(otherId, 0);
    EXPECT_NE(list["current"], otherId);

    // After the delete the session's refresh token is dead, the list shrinks from three to two,
    // and a second delete finds nothing and answers 404. An id that is not a number gets 404 as
    // well.
    EXPECT_EQ(t.del("/api/auth/sessions/" + std::to_string(otherId), token).status, 200);
    EXPECT_EQ(t.post("/api/auth/refresh", {{"refreshToken", other["refreshToken"]}}).status, 401);
    EXPECT_EQ(t.get("/api/auth/sessions", token).body["sessions"].size(), 2u);
    EXPECT_EQ(t.del("/api/auth/sessions/" + std::to_string(otherId), token).status, 404);
    EXPECT_EQ(t.del("/api/auth/sessions/abc", token).status, 404);

    // Another account's session cannot be closed from here.
    const auto bob = t.registerUser("bob@example.test");
    // "current" is the id of the session behind the token that asked, so this is a real, open
    // session. Ana gets the same 404 for it as for one that is gone.
    const auto bobSessions = t.get("/api/auth/sessions", bob["accessToken"]).body;
    EXPECT_EQ(t.del("/api/auth/sessions/" + std::to_string(bobSessions["current"].get<std::int64_t>()), token)
                  .status,
              404);
    // Bob's token still works, so the 404 was a true refusal and not a delete with a wrong answer.
    EXPECT_EQ(t.get("/api/auth/me", bob["accessToken"]).status, 200);

    const auto events = t.get("/api/auth/security-events", token).body;
    EXPECT_TRUE(hasEvent(events, "session_revoked"));
    EXPECT_EQ(events[0]["type"], "session_revoked"); // newest first
    EXPECT_EQ(events[0]["ip"], "127.0.0.1");
}

// Access tokens live a quarter of an hour, so only their use shows that a session is in use.
TEST(Sessions, RequestsMoveTheLastUseOfTheirSessionOnly) {
    TestServer t;
    const std::string token = t.registerUser("ana@example.test")["accessToken"];
    // Keeps the start of the two sessions five seconds apart.
    t.clock().advance(5);
    t.login("ana@example.test");
    // Returns the last use of the session behind `token` first and that of the other one second.
    // The account has exactly two sessions, so nothing is overwritten. Listing is itself a request
    // made with `token`.
    const auto lastUses = [&] {
        const auto list = t.get("/api/auth/sessions", token).body;
        std::pair<std::string, std::string> mineAndOther;
        for (const auto& s : list["sessions"])
            (s["id"] == list["current"] ? mineAndOther.first : mineAndOther.second) = s["lastUsedAt"];
        return mineAndOther;
    };
    const auto [mineAtStart, otherAtStart] = lastUses();
    // The token is then 305 seconds old, still inside its 900.
    t.clock().advance(5 * 60);
    EXPECT_EQ(t.get("/api/auth/me", token).status, 200);
    // Formatted from the server's own clock, so it can be compared as text with the value in the
    // list.
    const std::string fiveMinutesLater = velmora::IsoTime::format(t.clock().now());
    EXPECT_NE(mineAtStart, fiveMinutesLater);
    EXPECT_EQ(lastUses(), std::pair(fiveMinutesLater, otherAtStart));
}

TEST(Sessions, RepeatedWrongPasswordsLockTheAccountForAWhile) {
    TestServer t;
    t.registerUser("ana@example.test");
    // Four mistakes are answered as plain wrong passwords; the fifth, sent after the loop, is the
    // one that locks and already gets 423 itself.
    for (int i = 1; i <= 4; ++i) {
        const auto wrong =
            t.post("/api/auth/login", {{"email", "ana@example.test"}, {"password", "gresita-1234"}});
        EXPECT_EQ(wrong.status, 401);
        EXPECT_EQ(wrong.body["error"], "invalid_credentials");
    }
    const auto fifth =
        t.post("/api/auth/login", {{"email", "ana@example.test"}, {"password", "gresita-1234"}});
    EXPECT_EQ(fifth.status, 423);
    EXPECT_EQ(fifth.body["error"], "account_locked");

    // Locked: even the right password is refused until the lock runs out.
    EXPECT_EQ(
        t.post("/api/auth/login", {{"email", "ana@example.test"}, {"password", TestServer::password}}).status,
        423);
    // 899 seconds into the lock the right password is still refused; at 901 it works. The tries
    // made in between therefore did not start the lock anew.
    t.clock().advance(15 * 60 - 1);
    EXPECT_EQ(
        t.post("/api/auth/login", {{"email", "ana@example.test"}, {"password", TestServer::password}}).status,
        423);
    t.clock().advance(2);
    const auto ok = t.login("ana@example.test");
    ASSERT_TRUE(ok.contains("accessToken")) << ok;
    const auto events = t.get("/api/auth/security-events", ok["accessToken"]).body;
    EXPECT_TRUE(hasEvent(events, "account_locked"));
    EXPECT_TRUE(hasEvent(events, "login_failed"));

    // The counter started again after the lock: four more mistakes do not lock.
    for (int i = 0; i < 4; ++i)
        t.post("/api/auth/login", {{"email", "ana@example.test"}, {"password", "gresita-1234"}});
    EXPECT_TRUE(t.login("ana@example.test").contains("accessToken"));
}

// 15 connections send 3 wrong passwords each, 45 in all, and the limit of five must hold although
// they overlap.
TEST(Sessions, AParallelBurstOfWrongPasswordsChecksOnlyTheAllowedNumber) {
    TestServer t;
    t.registerUser("ana@example.test");
    const int port = portOf(t);
    // Fewer connections than the server has workers, each opened ahead, so the guesses truly overlap.
    constexpr int connections = 15, guessesEach = 3;
    std::atomic<int> ready{0}, refused{0}, locked{0};
    std::atomic<bool> go{false};
    std::vector<std::thread> threads;
    for (int i = 0; i < connections; ++i) {
        threads.emplace_back([&] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_read_timeout(30);
            // Opens the connection before the start signal; keep-alive then reuses it for the
            // guesses, so no connection set-up spreads them out.
            EXPECT_TRUE(client.Get("/api/categories"));
            // Raised even if the request above failed, or the main thread would wait for ever.
            ++ready;
            while (!go)
                std::this_thread::yield();
            const json body = {{"email", "ana@example.test"}, {"password", "gresita-1234"}};
            for (int g = 0; g < guessesEach; ++g) {
                const auto res = client.Post("/api/auth/login", body.dump(), "application/json");
                // An ASSERT returns from this lambda only, so one broken connection ends its own
                // thread and the others go on.
                ASSERT_TRUE(res) << httplib::to_string(res.error());
                refused += res->status == 401;
                locked += res->status == 423;
            }
        });
        // Waits for thread i to be connected before starting the next: for i = 0 until ready is 1,
        // for i = 14 until it is 15.
        while (ready <= i)
            std::this_thread::yield();
    }
    go = true;
    for (auto& th : threads)
        th.join();
    // Five guesses reached the password check. The fifth set the lock and was answered 423, so
    // only four got 401, and the other 45 - 4 = 41 got 423.
    EXPECT_EQ(eventCount(t, "login_failed"), 5);
    EXPECT_EQ(eventCount(t, "account_locked"), 1);
    EXPECT_EQ(refused, 4);
    EXPECT_EQ(locked, connections * guessesEach - 4);
    EXPECT_EQ(
        t.post("/api/auth/login", {{"email", "ana@example.test"}, {"password", TestServer::password}}).status,
        423);
}

TEST(Sessions, GuessesStillUnderWayRefuseAnotherWithoutLocking) {
    // Two failures allowed, then a lock of 900 seconds. Times are plain arguments, so the test
    // needs no server and no clock.
    velmora::LoginThrottle throttle(2, 900);
    const std::string ana = "ana@example.test";
    auto first = throttle.admit(ana, 0);
    auto second = throttle.admit(ana, 0);
    ASSERT_TRUE(first && second);
    // Both allowed guesses are still undecided, so a third is turned away although nothing is
    // locked yet.
    EXPECT_FALSE(throttle.admit(ana, 0));
    EXPECT_FALSE(throttle.locked(ana, 0));
    // fail() tells whether this failure set the lock: the first of two does not, the second does.
    // The lock set at second 1 still holds at 2 and is over at 1 + 900 = 901.
    EXPECT_FALSE(first->fail(1));
    EXPECT_TRUE(second->fail(1));
    EXPECT_TRUE(throttle.locked(ana, 2));
    EXPECT_FALSE(throttle.locked(ana, 901));
}

// Each new account mails its address: one client address may open only so many in an hour.
TEST(Sessions, RegistrationsFromOneAddressAreLimitedPerHour) {
    TestServer t;
    // A different address for each n, so that a refusal cannot be the 409 of a taken address.
    const auto body = [](int n) {
        return json{{"email", "cont" + std::to_string(n) + "@example.test"},
                    {"password", TestServer::password},
                    {"acceptTerms", true}};
    };
    for (int n = 0; n < 10; ++n)
        ASSERT_EQ(t.post("/api/auth/register", body(n)).status, 201) << n;
    // Taken after the ten accepted accounts, to show that the refused one adds neither a user nor
    // a mail.
    const auto users = t.count("users");
    const auto mails = t.outbox().size();
    const auto refused = t.post("/api/auth/register", body(10));
    EXPECT_EQ(refused.status, 429) << refused.raw;
    EXPECT_EQ(refused.body.value("error", ""), "too_many_registrations");
    EXPECT_NE(refused.body.value("message", "").find("Încearcă din nou peste"), std::string::npos)
        << refused.raw;
    // std::stoi throws on an empty string, so a missing header has to stop the test first.
    ASSERT_FALSE(refused.retryAfter.empty());
    EXPECT_GT(std::stoi(refused.retryAfter), 0);
    EXPECT_LE(std::stoi(refused.retryAfter), 3600);
    EXPECT_EQ(t.count("users"), users);
    EXPECT_EQ(t.outbox().size(), mails);

    // Another client address is not held back, and the first may go on once the hour is over.
    EXPECT_EQ(RawConnection(t.server().url(), "127.0.0.2").post("/api/auth/register", body(11)).first, 201);
    // The ten registrations were made without moving the clock, so one full hour frees the place
    // again. body(10) can be sent once more because its refusal stored no account; otherwise this
    // would be 409.
    t.clock().advance(3600);
    EXPECT_EQ(t.post("/api/auth/register", body(10)).status, 201);
}

TEST(Sessions, RegistrationRules) {
    TestServer t;
    t.registerUser("ana@example.test");
    struct Case {
        json body;
        int status;
        const char* error;
    };
    // The outer braces of a row fill a Case, the next pair builds the JSON object from name and
    // value pairs. With the registration above, the rows make six requests, below the ten allowed
    // per hour.
    const Case cases[] = {
        {{{"email", "nou@example.test"}, {"password", "parola-lunga-1"}, {"acceptTerms", false}},
         400,
         "terms"},
        {{{"email", "nou@example.test"}, {"password", "scurta-12"}, {"acceptTerms", true}},
         400,
         "weak_password"},
        {{{"email", "nu-e-adresa"}, {"password", "parola-lunga-1"}, {"acceptTerms", true}},
         400,
         "invalid_email"},
        {{{"email", "  ANA@Example.test "}, {"password", "parola-lunga-1"}, {"acceptTerms", true}},
         409,
         "email_taken"},
        {{{"email", 5}, {"password", "parola-lunga-1"}, {"acceptTerms", true}}, 400, "invalid_field"},
    };
    for (const auto& c : cases) {
        const auto reply = t.post("/api/auth/register", c.body);
        EXPECT_EQ(reply.status, c.status) << c.body;
        EXPECT_EQ(reply.body["error"], c.error) << c.body;
    }
    // Still just Ana: none of the refused bodies left an account behind.
    EXPECT_EQ(t.count("users"), 1);
    // Addresses are compared normalised at sign-in too.
    EXPECT_TRUE(t.login("  Ana@EXAMPLE.test").contains("accessToken"));
    // An unknown address gets the status of a wrong password, and a message that does not say
    // which of the two was wrong.
    const auto unknown = t.post("/api/auth/login", {{"email", "nimeni@example.test"}, {"password", "x"}});
    EXPECT_EQ(unknown.status, 401);
    EXPECT_EQ(unknown.body["message"], "Email sau parolă greșită.");
}

// Addresses registered after "élev@example.test": what the service answers to each.
struct AddressCase {
    const char* name;
    // Holds UTF-8 written as hex escapes, so that invisible characters and the two spellings of an
    // accent can be told apart in the source.
    std::string email;
    int status;
    const char* error;
};

void PrintTo(const AddressCase& c, std::ostream* os) {
    *os << c.name;
}

class AddressFormTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressFormTest, AddressesAreComparedNormalisedAndRefuseHiddenOrListCharacters) {
    const auto& c = GetParam();
    TestServer t;
    // `false` leaves the confirmation link alone; the address counts as taken without it.
    t.registerUser("\xC3\xA9lev@example.test", false);
    // Registering may already have left mail, so the check below compares with this number and not
    // with zero.
    const auto mailsBefore = t.outbox().size();
    const auto reply = t.post("/api/auth/register",
                              {{"email", c.email}, {"password", "parola-lunga-1"}, {"acceptTerms", true}});
    EXPECT_EQ(reply.status, c.status) << reply.raw;
    EXPECT_EQ(reply.body.value("error", ""), c.error);
    EXPECT_EQ(t.count("users"), 1);
    EXPECT_EQ(t.outbox().size(), mailsBefore);
}

// The first two rows spell the stored address differently, in upper case and with a separate
// combining accent, and must collide with it. The others must be refused as addresses. A hex
// escape swallows each hex digit that follows it: "l" and "@" end it, but a letter from a to f or
// a digit would need the string split there.
INSTANTIATE_TEST_SUITE_P(
    Addresses, AddressFormTest,
    ::testing::Values(AddressCase{"UpperCaseAccent", "\xC3\x89LEV@example.test", 409, "email_taken"},
                      AddressCase{"DecomposedAccent", "e\xCC\x81lev@Example.TEST", 409, "email_taken"},
                      AddressCase{"ZeroWidthSpace", "ana\xE2\x80\x8B@example.test", 400, "invalid_email"},
                      AddressCase{"Comma", "ana,bob@example.test", 400, "invalid_email"},
                      AddressCase{"Semicolon", "ana;bob@example.test", 400, "invalid_email"},
                      AddressCase{"Delete", "ana\x7F@example.test", 400, "invalid_email"},
                      AddressCase{"LineSeparator", "ana\xE2\x80\xA8@example.test", 400, "invalid_email"}),
    [](const auto& info) { return std::string(info.param.name); });
