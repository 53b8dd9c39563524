#include "auth/base32.h"
#include "auth/totp.h"
#include "auth/two_factor_service.h"
#include "test_server.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <httplib.h>
#include <thread>

using namespace velmora;
using namespace velmora::testing;
using nlohmann::json;

namespace {

// A signed-in, confirmed account; the tests switch its second step on.
struct Account {
    std::string email;
    std::string token;
    std::string secret; // raw TOTP key once the authenticator is on
    std::vector<std::string> backupCodes;
};

Account signedIn(TestServer& t, const std::string& email) {
    const auto tokens = t.registerUser(email);
    return {email, tokens["accessToken"], {}, {}};
}

std::string currentCode(TestServer& t, const Account& a) {
    return Totp::code(a.secret, Totp::stepAt(t.clock().now()));
}

void enableTotp(TestServer& t, Account& a) {
    const auto setup = t.post("/api/auth/2fa/totp/setup", {{"password", TestServer::password}}, a.token);
    ASSERT_EQ(setup.status, 200) << setup.raw;
    const std::string uri = setup.body["otpauthUri"];
    EXPECT_EQ(uri.rfind("otpauth://totp/", 0), 0u);
    EXPECT_NE(uri.find("secret=" + setup.body["secret"].get<std::string>()), std::string::npos);
    a.secret = *Base32::decode(setup.body["secret"].get<std::string>());
    EXPECT_EQ(t.post("/api/auth/2fa/totp/confirm", {{"code", "000000"}}, a.token).status, 400);
    const auto confirm =
        t.post("/api/auth/2fa/totp/confirm", {{"code", " " + currentCode(t, a) + " "}}, a.token);
    ASSERT_EQ(confirm.status, 200) << confirm.raw;
    a.backupCodes = confirm.body["backupCodes"].get<std::vector<std::string>>();
    // The code used to confirm is spent; move on to the next step for the tests that follow.
    t.clock().advance(30);
}

void enableEmail(TestServer& t, Account& a) {
    ASSERT_EQ(t.post("/api/auth/2fa/email/enable", json::object(), a.token).status, 200);
    const auto code = TestServer::codeIn(t.lastMailTo(a.email));
    ASSERT_EQ(code.size(), 6u);
    const auto enabled = t.post("/api/auth/2fa/email/enable", {{"code", code}}, a.token);
    ASSERT_EQ(enabled.status, 200) << enabled.raw;
    if (enabled.body.contains("backupCodes"))
        a.backupCodes = enabled.body["backupCodes"].get<std::vector<std::string>>();
}

json secondStep(TestServer& t, const json& challenge, const std::string& method, const std::string& code,
                bool remember = false) {
    return t
        .post("/api/auth/login/2fa", {{"challengeToken", challenge["challengeToken"]},
                                      {"method", method},
                                      {"code", code},
                                      {"rememberDevice", remember},
                                      {"deviceName", "Calculator Windows"},
                                      {"deviceType", "windows"}})
        .body;
}

} // namespace

TEST(TwoFactor, AuthenticatorCodeCompletesSignInOnce) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableTotp(t, a);
    ASSERT_EQ(a.backupCodes.size(), 10u);
    const auto me = t.get("/api/auth/me", a.token).body;
    EXPECT_EQ(me["twoFactorTotp"], true);
    EXPECT_EQ(me["backupCodesRemaining"], 10);

    const auto challenge = t.login(a.email);
    ASSERT_EQ(challenge["twoFactorRequired"], true);
    EXPECT_FALSE(challenge.contains("accessToken"));
    EXPECT_EQ(challenge["methods"], json({"totp", "backup"}));
    EXPECT_EQ(challenge["emailCodeSent"], false);

    const std::string code = currentCode(t, a);
    const auto done = secondStep(t, challenge, "totp", code);
    ASSERT_TRUE(done.contains("accessToken")) << done;
    EXPECT_FALSE(done.contains("trustedDeviceToken"));
    EXPECT_EQ(t.get("/api/auth/me", done["accessToken"]).status, 200);

    // The challenge is single use, and so is the code, even on a fresh challenge.
    EXPECT_EQ(secondStep(t, challenge, "totp", code)["error"], "invalid_challenge");
    EXPECT_EQ(secondStep(t, t.login(a.email), "totp", code)["error"], "invalid_code");
    t.clock().advance(30);
    EXPECT_TRUE(secondStep(t, t.login(a.email), "totp", currentCode(t, a)).contains("accessToken"));
}

// Authenticator codes submitted one after another at the same moment: the step of each code, as an
// offset from the current step T, and whether it signs in.
struct CodeWindowCase {
    const char* name;
    std::vector<std::pair<int, bool>> attempts;
};

void PrintTo(const CodeWindowCase& c, std::ostream* os) {
    *os << c.name;
}

class AuthenticatorWindowTest : public ::testing::TestWithParam<CodeWindowCase> {};

TEST_P(AuthenticatorWindowTest, AcceptsOneStepEitherWayAndNoStepAtOrBeforeTheLastAccepted) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableTotp(t, a);
    t.clock().advance(60); // the step spent turning it on is now T-3, outside the window
    const auto now = Totp::stepAt(t.clock().now());
    for (const auto& [offset, accepted] : GetParam().attempts)
        EXPECT_EQ(secondStep(t, t.login(a.email), "totp", Totp::code(a.secret, now + offset))
                      .contains("accessToken"),
                  accepted)
            << "T" << std::showpos << offset;
}

INSTANTIATE_TEST_SUITE_P(
    Steps, AuthenticatorWindowTest,
    ::testing::Values(CodeWindowCase{"Next", {{1, true}}}, CodeWindowCase{"TwoAhead", {{2, false}}},
                      CodeWindowCase{"Previous", {{-1, true}}}, CodeWindowCase{"TwoBack", {{-2, false}}},
                      CodeWindowCase{"NextThenCurrent", {{1, true}, {0, false}, {1, false}}},
                      CodeWindowCase{"PreviousCurrentNext", {{-1, true}, {0, true}, {1, true}, {-1, false}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TwoFactor, ConfirmingWithTheNextStepSpendsThatStep) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    const auto setup = t.post("/api/auth/2fa/totp/setup", {{"password", TestServer::password}}, a.token);
    ASSERT_EQ(setup.status, 200) << setup.raw;
    a.secret = *Base32::decode(setup.body["secret"].get<std::string>());
    const auto next = Totp::code(a.secret, Totp::stepAt(t.clock().now()) + 1);
    ASSERT_EQ(t.post("/api/auth/2fa/totp/confirm", {{"code", next}}, a.token).status, 200);
    EXPECT_EQ(secondStep(t, t.login(a.email), "totp", next)["error"], "invalid_code");
    t.clock().advance(60);
    EXPECT_TRUE(secondStep(t, t.login(a.email), "totp", currentCode(t, a)).contains("accessToken"));
}

TEST(TwoFactor, ConcurrentSubmissionsOfOneCodeSucceedOnce) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableTotp(t, a);
    const std::string code = currentCode(t, a);
    std::vector<json> challenges;
    for (int i = 0; i < 6; ++i)
        challenges.push_back(t.login(a.email));
    const int port = std::stoi(t.server().url().substr(t.server().url().rfind(':') + 1));
    std::atomic<int> accepted{0};
    std::vector<std::thread> threads;
    for (const auto& challenge : challenges)
        threads.emplace_back([&, challenge] {
            httplib::Client client("127.0.0.1", port);
            const json body = {
                {"challengeToken", challenge["challengeToken"]}, {"method", "totp"}, {"code", code}};
            const auto res = client.Post("/api/auth/login/2fa", body.dump(), "application/json");
            if (res && res->status == 200)
                ++accepted;
        });
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(accepted, 1);
}

TEST(TwoFactor, EmailCodeFromTheOutboxResendVoidsThePreviousAndExpires) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableEmail(t, a);
    EXPECT_EQ(a.backupCodes.size(), 10u);

    const auto challenge = t.login(a.email);
    EXPECT_EQ(challenge["methods"], json({"email", "backup"}));
    EXPECT_EQ(challenge["emailCodeSent"], true);
    const auto first = TestServer::codeIn(t.lastMailTo(a.email));

    ASSERT_EQ(t.post("/api/auth/2fa/email/send", {{"challengeToken", challenge["challengeToken"]}}).status,
              200);
    const auto second = TestServer::codeIn(t.lastMailTo(a.email));
    if (first != second) {
        EXPECT_EQ(secondStep(t, challenge, "email", first)["error"], "invalid_code");
    }
    EXPECT_TRUE(secondStep(t, challenge, "email", second).contains("accessToken"));

    const auto late = t.login(a.email);
    t.clock().advance(10 * 60 + 1);
    const auto expired = secondStep(t, late, "email", TestServer::codeIn(t.lastMailTo(a.email)));
    EXPECT_FALSE(expired.contains("accessToken"));
    EXPECT_EQ(t.post("/api/auth/2fa/email/send", {{"challengeToken", "nu-exista"}}).status, 400);
}

TEST(TwoFactor, ABackupCodeWorksOnce) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableTotp(t, a);
    const std::string backup = a.backupCodes[3];
    const auto done = secondStep(t, t.login(a.email), "backup", backup);
    ASSERT_TRUE(done.contains("accessToken")) << done;
    EXPECT_EQ(secondStep(t, t.login(a.email), "backup", backup)["error"], "invalid_code");
    const auto me = t.get("/api/auth/me", done["accessToken"]).body;
    EXPECT_EQ(me["backupCodesRemaining"], 9);
    const auto events = t.get("/api/auth/security-events", done["accessToken"]).body;
    EXPECT_TRUE(std::any_of(events.begin(), events.end(),
                            [](const json& e) { return e["type"] == "backup_code_used"; }));
}

TEST(TwoFactor, ChallengeAllowsAFewTriesAndThenExpires) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableTotp(t, a);
    const auto tooMany = t.login(a.email);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(secondStep(t, tooMany, "totp", "123456")["error"], "invalid_code");
    EXPECT_EQ(secondStep(t, tooMany, "totp", currentCode(t, a))["error"], "invalid_challenge");

    const auto slow = t.login(a.email);
    t.clock().advance(10 * 60 + 1);
    EXPECT_EQ(secondStep(t, slow, "totp", currentCode(t, a))["error"], "invalid_challenge");
}

TEST(TwoFactor, RememberedDeviceSkipsTheSecondStepForThirtyDays) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    auto b = signedIn(t, "bob@example.test");
    enableTotp(t, a);
    enableTotp(t, b);
    const auto done = secondStep(t, t.login(a.email), "totp", currentCode(t, a), true);
    const std::string device = done["trustedDeviceToken"];

    const auto withDevice = [&](const std::string& email) {
        return t
            .post("/api/auth/login",
                  {{"email", email}, {"password", TestServer::password}, {"trustedDeviceToken", device}})
            .body;
    };
    const auto skipped = withDevice(a.email);
    EXPECT_EQ(skipped["twoFactorRequired"], false);
    EXPECT_TRUE(skipped.contains("accessToken"));
    // The token belongs to one account only.
    EXPECT_EQ(withDevice(b.email)["twoFactorRequired"], true);
    t.clock().advance(30 * 24 * 3600 + 1);
    EXPECT_EQ(withDevice(a.email)["twoFactorRequired"], true);
}

TEST(TwoFactor, TurningOffNeedsPasswordAndACode) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableTotp(t, a);
    enableEmail(t, a);
    const auto me = t.get("/api/auth/me", a.token).body;
    EXPECT_EQ(me["twoFactorEmail"], true);
    EXPECT_EQ(me["backupCodesRemaining"], 10); // the second method kept the codes

    EXPECT_EQ(t.post("/api/auth/2fa/disable",
                     {{"password", "gresita-1234"}, {"method", "totp"}, {"code", "1"}}, a.token)
                  .status,
              403);
    EXPECT_EQ(t.post("/api/auth/2fa/disable",
                     {{"password", TestServer::password}, {"method", "totp"}, {"code", "999999"}}, a.token)
                  .body["error"],
              "invalid_code");

    // The e-mailed confirmation code turns the authenticator off.
    ASSERT_EQ(t.post("/api/auth/2fa/code", json::object(), a.token).status, 200);
    const auto code = TestServer::codeIn(t.lastMailTo(a.email));
    ASSERT_EQ(t.post("/api/auth/2fa/disable",
                     {{"password", TestServer::password}, {"method", "totp"}, {"code", code}}, a.token)
                  .status,
              200);
    EXPECT_EQ(t.get("/api/auth/me", a.token).body["twoFactorTotp"], false);

    // New backup codes replace the old ones; an authenticator code no longer counts.
    const auto fresh = t.post("/api/auth/2fa/backup-codes",
                              {{"password", TestServer::password}, {"code", a.backupCodes[0]}}, a.token);
    ASSERT_EQ(fresh.status, 200) << fresh.raw;
    ASSERT_EQ(fresh.body["backupCodes"].size(), 10u);
    EXPECT_EQ(t.post("/api/auth/2fa/disable",
                     {{"password", TestServer::password}, {"method", "email"}, {"code", a.backupCodes[1]}},
                     a.token)
                  .body["error"],
              "invalid_code");
    ASSERT_EQ(t.post("/api/auth/2fa/disable",
                     {{"password", TestServer::password},
                      {"method", "email"},
                      {"code", fresh.body["backupCodes"][0]}},
                     a.token)
                  .status,
              200);
    const auto off = t.get("/api/auth/me", a.token).body;
    EXPECT_EQ(off["twoFactorEmail"], false);
    EXPECT_EQ(off["backupCodesRemaining"], 0);
    EXPECT_TRUE(t.login(a.email).contains("accessToken"));

    const auto events = t.get("/api/auth/security-events", a.token).body;
    std::vector<std::string> disabled;
    for (const auto& e : events)
        if (e["type"] == "2fa_disabled")
            disabled.push_back(e["details"]);
    EXPECT_EQ(disabled, (std::vector<std::string>{"email", "totp"}));
}

// Anyone may ask for a password reset of any address: however many are asked for, the e-mailed
// sign-in code still goes out.
TEST(TwoFactor, AnonymousResetRequestsCannotHoldBackTheEmailedSignInCode) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableEmail(t, a);
    t.server().accounts().ensureAccount("martor@example.test", "Martor", TestServer::password, "USER");
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(t.post("/api/auth/forgot-password", {{"email", a.email}}).status, 200);
    // Resets are mailed in order: once the witness's has arrived, ana's are done.
    t.post("/api/auth/forgot-password", {{"email", "martor@example.test"}});
    t.awaitMailTo("martor@example.test");

    const auto challenge = t.login(a.email);
    ASSERT_EQ(challenge.value("emailCodeSent", false), true) << challenge;
    const auto done = secondStep(t, challenge, "email", TestServer::codeIn(t.lastMailTo(a.email)));
    EXPECT_TRUE(done.contains("accessToken")) << done;
}

TEST(TwoFactor, EmailMethodNeedsAConfirmedAddress) {
    TestServer t;
    const auto tokens = t.registerUser("ana@example.test", false);
    const auto reply = t.post("/api/auth/2fa/email/enable", json::object(), tokens["accessToken"]);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body["error"], "email_not_verified");
}

TEST(TwoFactor, WrongCodesAcrossChallengesLockTheSecondStepForAQuarterHour) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableTotp(t, a);
    const auto mailsBefore = t.outbox().size();

    // Each sign-in starts with the right password, which must not wipe the count.
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(secondStep(t, t.login(a.email), "totp", "000000")["error"], "invalid_code");
    EXPECT_EQ(t.post("/api/auth/2fa/backup-codes", {{"password", TestServer::password}, {"code", "000000"}},
                     a.token)
                  .status,
              400);
    EXPECT_EQ(t.post("/api/auth/2fa/disable",
                     {{"method", "totp"}, {"password", TestServer::password}, {"code", "000000"}}, a.token)
                  .status,
              400);

    const auto refused =
        t.post("/api/auth/login/2fa", {{"challengeToken", t.login(a.email)["challengeToken"]},
                                       {"method", "totp"},
                                       {"code", currentCode(t, a)}});
    EXPECT_EQ(refused.status, 423) << refused.raw;
    EXPECT_EQ(refused.body.value("error", ""), "two_factor_locked");
    EXPECT_EQ(t.post("/api/auth/2fa/backup-codes",
                     {{"password", TestServer::password}, {"code", currentCode(t, a)}}, a.token)
                  .status,
              423);

    const auto events = t.get("/api/auth/security-events", a.token).body;
    int failures = 0, locks = 0;
    for (const auto& e : events) {
        failures += e["type"] == "login_2fa_failed" || e["type"] == "2fa_code_failed";
        locks += e["type"] == "2fa_locked";
    }
    EXPECT_EQ(failures, 10);
    EXPECT_EQ(locks, 1);
    ASSERT_EQ(t.outbox().size(), mailsBefore + 1);
    EXPECT_NE(t.lastMailTo(a.email).find("blocat"), std::string::npos);

    t.clock().advance(15 * 60 + 1);
    const auto done = secondStep(t, t.login(a.email), "totp", currentCode(t, a));
    EXPECT_TRUE(done.contains("accessToken")) << done;
}

TEST(TwoFactor, AnAdministratorsUnlockLiftsTheSecondStepLock) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableTotp(t, a);
    const auto admin = signedIn(t, "dan@example.test");
    const auto idOf = [&](const Account& who) {
        return t.get("/api/auth/me", who.token).body["id"].get<std::int64_t>();
    };
    t.server().context().db.write([&](Connection& c) {
        c.prepare("UPDATE users SET role = 'ADMIN' WHERE email = ?").with(admin.email).run();
    });
    t.server().accounts().enableTotpWithSecret(idOf(admin), "0123456789abcdef0123");
    const std::string adminToken = t.signInWithAuthenticator(admin.email, "0123456789abcdef0123");
    const auto lockedOut = [&] {
        return t.post("/api/auth/login/2fa", {{"challengeToken", t.login(a.email)["challengeToken"]},
                                              {"method", "totp"},
                                              {"code", currentCode(t, a)}})
                   .status == 423;
    };
    const auto lockSecondStep = [&] {
        for (int i = 0; i < TwoFactorService::maxFailures; ++i)
            secondStep(t, t.login(a.email), "totp", "000000");
    };

    lockSecondStep();
    ASSERT_TRUE(lockedOut());
    const auto unlock =
        t.post("/api/admin/users/" + std::to_string(idOf(a)) + "/unlock", json::object(), adminToken);
    ASSERT_EQ(unlock.status, 200) << unlock.raw;
    EXPECT_FALSE(lockedOut());

    // The count starts again from the unlock: one more wrong code must not lock at once.
    t.clock().advance(30);
    secondStep(t, t.login(a.email), "totp", "000000");
    EXPECT_FALSE(lockedOut());
    t.clock().advance(30);
    lockSecondStep();
    EXPECT_TRUE(lockedOut());
}

// A stolen access token must not turn on an authenticator the owner does not have.
TEST(TwoFactor, TurningOnTheAuthenticatorNeedsThePassword) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    for (const auto& body : {json::object(), json{{"password", "gresita-1234"}}}) {
        const auto refused = t.post("/api/auth/2fa/totp/setup", body, a.token);
        EXPECT_EQ(refused.status, 403) << refused.raw;
        EXPECT_EQ(refused.body.value("error", ""), "wrong_password");
        EXPECT_FALSE(refused.body.contains("secret"));
    }
    enableTotp(t, a);
    EXPECT_EQ(t.get("/api/auth/me", a.token).body["twoFactorTotp"], true);
}

TEST(TwoFactor, ReplacingTheAuthenticatorNeedsPasswordAndACode) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableTotp(t, a);
    const std::string oldSecret = a.secret;

    // A stolen access token alone must not swap the secret for one the owner does not have.
    const auto bare = t.post("/api/auth/2fa/totp/setup", json::object(), a.token);
    EXPECT_EQ(bare.status, 403) << bare.raw;
    EXPECT_EQ(bare.body.value("secret", ""), "");
    const auto noCode = t.post("/api/auth/2fa/totp/setup", {{"password", TestServer::password}}, a.token);
    EXPECT_EQ(noCode.status, 400) << noCode.raw;
    EXPECT_EQ(noCode.body.value("error", ""), "invalid_code");
    EXPECT_EQ(t.post("/api/auth/2fa/totp/confirm", {{"code", currentCode(t, a)}}, a.token).status, 400);

    const auto setup = t.post("/api/auth/2fa/totp/setup",
                              {{"password", TestServer::password}, {"code", currentCode(t, a)}}, a.token);
    ASSERT_EQ(setup.status, 200) << setup.raw;
    a.secret = *Base32::decode(setup.body["secret"].get<std::string>());
    t.clock().advance(30);
    ASSERT_EQ(t.post("/api/auth/2fa/totp/confirm", {{"code", currentCode(t, a)}}, a.token).status, 200);
    t.clock().advance(30);
    EXPECT_EQ(secondStep(t, t.login(a.email), "totp", Totp::code(oldSecret, Totp::stepAt(t.clock().now())))
                  .value("error", ""),
              "invalid_code");
    EXPECT_TRUE(secondStep(t, t.login(a.email), "totp", currentCode(t, a)).contains("accessToken"));

    const auto events = t.get("/api/auth/security-events", a.token).body;
    EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const json& e) {
        return e["type"] == "2fa_code_failed" && e.value("details", "") == "totp_setup";
    }));
}

// What ends every session of an account, and so its trusted devices too; the password afterwards.
struct EndEverywhereCase {
    const char* name;
    std::function<void(TestServer&, const Account&)> act;
    std::string passwordAfter;
};

void PrintTo(const EndEverywhereCase& c, std::ostream* os) {
    *os << c.name;
}

class TrustedDeviceEndTest : public ::testing::TestWithParam<EndEverywhereCase> {};

TEST_P(TrustedDeviceEndTest, TrustedDevicesAreListedAndEndWithTheSessions) {
    const auto& c = GetParam();
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableTotp(t, a);
    const auto done = secondStep(t, t.login(a.email), "totp", currentCode(t, a), true);
    const std::string device = done["trustedDeviceToken"];
    const auto listed = t.get("/api/auth/sessions", a.token).body.value("trustedDevices", json::array());
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_TRUE(listed[0].contains("expiresAt"));

    c.act(t, a);

    const auto withDevice =
        t.post("/api/auth/login",
               {{"email", a.email}, {"password", c.passwordAfter}, {"trustedDeviceToken", device}})
            .body;
    EXPECT_EQ(withDevice.value("twoFactorRequired", false), true) << withDevice;
    t.clock().advance(30);
    const auto fresh = secondStep(t, t.login(a.email, c.passwordAfter), "totp", currentCode(t, a));
    ASSERT_TRUE(fresh.contains("accessToken")) << fresh;
    EXPECT_EQ(t.get("/api/auth/sessions", fresh["accessToken"]).body.value("trustedDevices", json()),
              json::array());
}

void resetPassword(TestServer& t, const Account& a) {
    const auto mailsBefore = t.outbox().size();
    ASSERT_EQ(t.post("/api/auth/forgot-password", {{"email", a.email}}).status, 200);
    t.awaitMail(mailsBefore);
    const auto link = TestServer::linkIn(t.lastMailTo(a.email), "/reset-password?token=");
    const auto reply = t.send("POST", "/reset-password",
                              "token=" + link.substr(link.find('=') + 1) + "&password=parola-noua-123", "",
                              "application/x-www-form-urlencoded");
    ASSERT_EQ(reply.status, 200) << reply.raw;
}

INSTANTIATE_TEST_SUITE_P(
    Ends, TrustedDeviceEndTest,
    ::testing::Values(
        EndEverywhereCase{"SignOutEverywhere",
                          [](TestServer& t, const Account& a) {
                              ASSERT_EQ(t.post("/api/auth/logout-all", json::object(), a.token).status, 200);
                          },
                          TestServer::password},
        EndEverywhereCase{"PasswordChange",
                          [](TestServer& t, const Account& a) {
                              ASSERT_EQ(t.post("/api/auth/change-password",
                                               {{"oldPassword", TestServer::password},
                                                {"newPassword", "parola-noua-123"}},
                                               a.token)
                                            .status,
                                        200);
                          },
                          "parola-noua-123"},
        EndEverywhereCase{"PasswordReset", resetPassword, "parola-noua-123"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TwoFactor, OneTrustedDeviceClosesAloneAndOnlyForItsOwner) {
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableTotp(t, a);
    const std::string older =
        secondStep(t, t.login(a.email), "totp", currentCode(t, a), true)["trustedDeviceToken"];
    t.clock().advance(30);
    const std::string newer =
        secondStep(t, t.login(a.email), "totp", currentCode(t, a), true)["trustedDeviceToken"];
    const auto listed = t.get("/api/auth/sessions", a.token).body.value("trustedDevices", json::array());
    ASSERT_EQ(listed.size(), 2u);
    // Newest first: the second entry is the older device.
    const std::string olderPath =
        "/api/auth/trusted-devices/" + std::to_string(listed[1]["id"].get<std::int64_t>());

    const auto bob = signedIn(t, "bob@example.test");
    const auto foreign = t.del(olderPath, bob.token);
    EXPECT_EQ(foreign.status, 404);
    EXPECT_EQ(foreign.body["error"], "trusted_device_not_found");
    EXPECT_EQ(foreign.body["message"], "Dispozitivul de încredere nu există sau a fost deja închis.");
    EXPECT_EQ(t.del(olderPath).status, 401);

    EXPECT_EQ(t.del(olderPath, a.token).status, 200);
    EXPECT_EQ(t.del(olderPath, a.token).status, 404);
    EXPECT_EQ(t.del("/api/auth/trusted-devices/abc", a.token).status, 404);
    const auto left = t.get("/api/auth/sessions", a.token).body["trustedDevices"];
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]["id"], listed[0]["id"]);

    const auto signIn = [&](const std::string& device) {
        return t
            .post("/api/auth/login",
                  {{"email", a.email}, {"password", TestServer::password}, {"trustedDeviceToken", device}})
            .body;
    };
    EXPECT_EQ(signIn(older).value("twoFactorRequired", false), true);
    EXPECT_TRUE(signIn(newer).contains("accessToken"));
    const auto events = t.get("/api/auth/security-events", a.token).body;
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const json& e) { return e["type"] == "trusted_device_revoked"; }),
              1);
}

// A request that asks for the current password: the field that carries it and the rest of a body that
// would pass once the password is right.
struct PasswordCase {
    const char* name;
    const char* path;
    const char* passwordKey;
    json rest;
};

void PrintTo(const PasswordCase& c, std::ostream* os) {
    *os << c.name;
}

class PasswordGuessTest : public ::testing::TestWithParam<PasswordCase> {};

// A stolen access token must not give endless password guesses: each wrong one counts toward the
// sign-in lock, which then refuses the sign-in and the request alike, and each is logged.
TEST_P(PasswordGuessTest, WrongPasswordsShareTheSignInLockAndAreLogged) {
    const auto& c = GetParam();
    TestServer t;
    auto a = signedIn(t, "ana@example.test");
    enableTotp(t, a);
    const auto withPassword = [&](const std::string& password) {
        auto body = c.rest;
        body[c.passwordKey] = password;
        return t.post(c.path, body, a.token).status;
    };
    const auto signIn = [&](const std::string& password) {
        return t.post("/api/auth/login", {{"email", a.email}, {"password", password}}).status;
    };

    std::vector<int> statuses{signIn("gresita-1234"), signIn("gresita-1234")};
    for (int i = 0; i < 4; ++i)
        statuses.push_back(withPassword("gresita-1234"));
    EXPECT_EQ(statuses, (std::vector<int>{401, 401, 403, 403, 423, 423}));
    EXPECT_EQ(withPassword(TestServer::password), 423);
    EXPECT_EQ(signIn(TestServer::password), 423);

    const auto events = t.get("/api/auth/security-events", a.token).body;
    std::vector<std::string> failed;
    int locks = 0;
    for (const auto& e : events) {
        if (e["type"] == "login_failed")
            failed.push_back(e.value("details", ""));
        locks += e["type"] == "account_locked";
    }
    EXPECT_EQ(failed.size(), 5u);
    EXPECT_EQ(std::count(failed.begin(), failed.end(), c.name), 3) << events;
    EXPECT_EQ(locks, 1);

    t.clock().advance(15 * 60 + 1);
    EXPECT_EQ(signIn(TestServer::password), 200);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, PasswordGuessTest,
    ::testing::Values(
        PasswordCase{"change_password",
                     "/api/auth/change-password",
                     "oldPassword",
                     {{"newPassword", "parola-noua-1234"}}},
        PasswordCase{"delete_account", "/api/auth/account/delete", "password", {{"confirm", true}}},
        PasswordCase{
            "disable_2fa", "/api/auth/2fa/disable", "password", {{"method", "totp"}, {"code", "123456"}}},
        PasswordCase{"replace_authenticator", "/api/auth/2fa/totp/setup", "password", {{"code", "123456"}}},
        PasswordCase{
            "change_email", "/api/auth/change-email", "password", {{"newEmail", "nou@example.test"}}},
        PasswordCase{"backup_codes", "/api/auth/2fa/backup-codes", "password", {{"code", "123456"}}}),
    [](const auto& info) { return std::string(info.param.name); });
