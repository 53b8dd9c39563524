#include "test_server.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>

using namespace velmora::testing;
using nlohmann::json;

TEST(Account, MeCarriesEveryFieldAndRenameChangesIt) {
    TestServer t;
    const std::string token = t.registerUser("ana@example.test", false)["accessToken"];
    const auto me = t.get("/api/auth/me", token).body;
    for (const char* key : {"id", "email", "displayName", "emailVerified", "hasPassword", "role",
                            "twoFactorEmail", "twoFactorTotp", "backupCodesRemaining"})
        EXPECT_TRUE(me.contains(key)) << key;
    EXPECT_EQ(me["email"], "ana@example.test");
    EXPECT_EQ(me["displayName"], "Ana Pop");
    EXPECT_EQ(me["emailVerified"], false);
    EXPECT_EQ(me["hasPassword"], true);
    EXPECT_EQ(me["role"], "USER");

    EXPECT_EQ(t.patch("/api/auth/me", {{"displayName", " Ana Maria "}}, token).status, 200);
    EXPECT_EQ(t.get("/api/auth/me", token).body["displayName"], "Ana Maria");
    EXPECT_EQ(t.patch("/api/auth/me", {{"displayName", ""}}, token).status, 200);
    EXPECT_TRUE(t.get("/api/auth/me", token).body["displayName"].is_null());
}

TEST(Account, ConfirmationLinkWorksOnceAndResendVoidsTheOldOne) {
    TestServer t;
    const std::string token = t.registerUser("ana@example.test", false)["accessToken"];
    const auto firstLink = TestServer::linkIn(t.lastMailTo("ana@example.test"), "/confirm-email?token=");
    ASSERT_FALSE(firstLink.empty());
    ASSERT_EQ(t.post("/api/auth/verify-email/resend", json::object(), token).status, 200);
    const auto secondLink = TestServer::linkIn(t.lastMailTo("ana@example.test"), "/confirm-email?token=");
    EXPECT_NE(firstLink, secondLink);
    EXPECT_EQ(t.get(firstLink).status, 400);
    EXPECT_EQ(t.get(secondLink).status, 200);
    EXPECT_EQ(t.get(secondLink).status, 400);
    EXPECT_EQ(t.get("/api/auth/me", token).body["emailVerified"], true);
    EXPECT_EQ(t.post("/api/auth/verify-email/resend", json::object(), token).status, 409);
}

TEST(Account, ChangeEmailAtOnceWhileUnconfirmedAndThroughTheLinkOnceConfirmed) {
    TestServer t;
    t.registerUser("taken@example.test");
    const std::string token = t.registerUser("ana@gresit.test", false)["accessToken"];
    const auto body = [](const std::string& email, json password) {
        return json{{"newEmail", email}, {"password", password}};
    };
    EXPECT_EQ(t.post("/api/auth/change-email", body("ana@example.test", "gresita-1234"), token).status, 403);
    EXPECT_EQ(
        t.post("/api/auth/change-email", body("taken@example.test", TestServer::password), token).status,
        409);
    const auto fixed =
        t.post("/api/auth/change-email", body(" Ana@Example.test ", TestServer::password), token);
    ASSERT_EQ(fixed.status, 200) << fixed.raw;
    EXPECT_TRUE(fixed.body["message"].is_string());
    EXPECT_EQ(t.get("/api/auth/me", token).body["email"], "ana@example.test");
    ASSERT_EQ(t.get(TestServer::linkIn(t.lastMailTo("ana@example.test"), "/confirm-email?token=")).status,
              200);

    // Confirmed: the address changes only when the new one is confirmed.
    ASSERT_EQ(t.post("/api/auth/change-email", body("ana@nou.test", TestServer::password), token).status,
              200);
    auto me = t.get("/api/auth/me", token).body;
    EXPECT_EQ(me["email"], "ana@example.test");
    EXPECT_EQ(me["pendingEmail"], "ana@nou.test");
    ASSERT_EQ(t.get(TestServer::linkIn(t.lastMailTo("ana@nou.test"), "/confirm-email?token=")).status, 200);
    me = t.get("/api/auth/me", token).body;
    EXPECT_EQ(me["email"], "ana@nou.test");
    EXPECT_EQ(me["emailVerified"], true);
    EXPECT_TRUE(me["pendingEmail"].is_null());
}

TEST(Account, PasswordChangeClosesTheOtherSessions) {
    TestServer t;
    const auto here = t.registerUser("ana@example.test");
    const auto elsewhere = t.login("ana@example.test");
    const std::string token = here["accessToken"];
    const auto change = [&](const std::string& oldPassword, const std::string& newPassword) {
        return t.post("/api/auth/change-password",
                      {{"oldPassword", oldPassword}, {"newPassword", newPassword}}, token);
    };
    EXPECT_EQ(change("gresita-1234", "parola-noua-123").status, 403);
    EXPECT_EQ(change(TestServer::password, "scurta").body["error"], "weak_password");
    ASSERT_EQ(change(TestServer::password, "parola-noua-123").status, 200);

    EXPECT_EQ(t.get("/api/auth/me", token).status, 200);
    EXPECT_EQ(t.post("/api/auth/refresh", {{"refreshToken", here["refreshToken"]}}).status, 200);
    EXPECT_EQ(t.get("/api/auth/me", elsewhere["accessToken"]).status, 401);
    EXPECT_EQ(t.post("/api/auth/refresh", {{"refreshToken", elsewhere["refreshToken"]}}).status, 401);
    EXPECT_EQ(
        t.post("/api/auth/login", {{"email", "ana@example.test"}, {"password", TestServer::password}}).status,
        401);
    EXPECT_TRUE(t.login("ana@example.test", "parola-noua-123").contains("accessToken"));
}

TEST(Account, ForgotPasswordAnswersAlikeAndTheLinkSetsANewPasswordOnce) {
    TestServer t;
    const auto session = t.registerUser("ana@example.test");
    const auto mailsBefore = t.outbox().size();
    // Mail goes out in the order asked, so once the known address has its mail the unknown one is done.
    const auto unknown = t.post("/api/auth/forgot-password", {{"email", "nimeni@example.test"}});
    const auto known = t.post("/api/auth/forgot-password", {{"email", "ana@example.test"}});
    EXPECT_EQ(known.status, 200);
    EXPECT_EQ(known.raw, unknown.raw);
    t.awaitMail(mailsBefore);
    EXPECT_EQ(t.outbox().size(), mailsBefore + 1);

    const auto link = TestServer::linkIn(t.lastMailTo("ana@example.test"), "/reset-password?token=");
    const auto token = link.substr(link.find('=') + 1);
    const auto form = t.get(link);
    EXPECT_EQ(form.status, 200);
    EXPECT_NE(form.raw.find("<form"), std::string::npos);
    const auto submit = [&](const std::string& password) {
        return t.send("POST", "/reset-password", "token=" + token + "&password=" + password, "",
                      "application/x-www-form-urlencoded");
    };
    EXPECT_EQ(submit("scurta").status, 400);
    EXPECT_EQ(submit("parola-noua-123").status, 200);
    EXPECT_EQ(submit("parola-noua-456").status, 400);
    EXPECT_TRUE(t.login("ana@example.test", "parola-noua-123").contains("accessToken"));
    // A reset ends every session.
    EXPECT_EQ(t.post("/api/auth/refresh", {{"refreshToken", session["refreshToken"]}}).status, 401);

    const auto mailsNow = t.outbox().size();
    t.post("/api/auth/forgot-password", {{"email", "ana@example.test"}});
    t.awaitMail(mailsNow);
    const auto late = TestServer::linkIn(t.lastMailTo("ana@example.test"), "/reset-password?token=");
    t.clock().advance(3601);
    EXPECT_EQ(t.get(late).status, 400);
}

TEST(Account, ExportHoldsTheUsersDataAndNoSecret) {
    TestServer t;
    const auto tokens = t.registerUser("ana@example.test");
    const std::string token = tokens["accessToken"];
    const auto setup = t.post("/api/auth/2fa/totp/setup", json::object(), token).body;
    const auto reply = t.get("/api/auth/account/export", token);
    ASSERT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body["account"]["email"], "ana@example.test");
    EXPECT_EQ(reply.body["account"]["displayName"], "Ana Pop");
    EXPECT_FALSE(reply.body["sessions"].empty());
    EXPECT_FALSE(reply.body["securityEvents"].empty());
    for (const std::string& secret :
         {std::string("$argon2id"), std::string(TestServer::password), setup["secret"].get<std::string>(),
          token, tokens["refreshToken"].get<std::string>()})
        EXPECT_EQ(reply.raw.find(secret), std::string::npos) << secret;
    const auto events = t.get("/api/auth/security-events", token).body;
    EXPECT_EQ(events[0]["type"], "account_export");
}

TEST(Account, DeleteRemovesThePersonalData) {
    TestServer t;
    t.registerUser("bob@example.test");
    const std::string token = t.registerUser("ana@example.test")["accessToken"];
    const auto mailsBefore = t.outbox().size();
    t.post("/api/auth/forgot-password", {{"email", "ana@example.test"}});
    t.awaitMail(mailsBefore);
    EXPECT_EQ(t.post("/api/auth/account/delete", {{"password", TestServer::password}}, token).status, 400);
    EXPECT_EQ(
        t.post("/api/auth/account/delete", {{"password", "gresita-1234"}, {"confirm", true}}, token).status,
        403);
    ASSERT_EQ(
        t.post("/api/auth/account/delete", {{"password", TestServer::password}, {"confirm", true}}, token)
            .status,
        200);

    EXPECT_EQ(t.get("/api/auth/me", token).status, 401);
    EXPECT_EQ(
        t.post("/api/auth/login", {{"email", "ana@example.test"}, {"password", TestServer::password}}).status,
        401);
    EXPECT_EQ(t.count("users"), 1);
    // Only bob's rows are left in every table that holds personal data.
    const auto bob = "(SELECT id FROM users WHERE email = 'bob@example.test')";
    for (const std::string table : {"sessions", "security_events", "link_tokens", "refresh_tokens"}) {
        const std::string owner = table == "refresh_tokens" ? "session_id NOT IN (SELECT id FROM sessions)"
                                                            : "user_id <> " + std::string(bob);
        EXPECT_EQ(t.count(table + " WHERE " + owner), 0) << table;
    }
    // The address is free again.
    EXPECT_EQ(t.registerUser("ana@example.test", false).contains("accessToken"), true);
}

TEST(Account, AnAccountWithoutPasswordIsNeverAskedForOne) {
    TestServer t;
    auto& accounts = t.server().accounts();
    const auto id = accounts.ensureAccount("fara@example.test", "Fără Parolă", std::nullopt, "USER");
    const auto refresh = accounts.openAdministrativeSession(id);
    const std::string token = t.post("/api/auth/refresh", {{"refreshToken", refresh}}).body["accessToken"];
    const auto me = t.get("/api/auth/me", token).body;
    EXPECT_EQ(me["hasPassword"], false);
    EXPECT_EQ(me["emailVerified"], true);
    // No password means no password sign-in either.
    EXPECT_EQ(t.post("/api/auth/login", {{"email", "fara@example.test"}, {"password", ""}}).status, 401);

    EXPECT_EQ(
        t.post("/api/auth/change-email", {{"newEmail", "fara2@example.test"}, {"password", nullptr}}, token)
            .status,
        200);
    ASSERT_EQ(
        t.post("/api/auth/change-password", {{"oldPassword", ""}, {"newPassword", "parola-noua-123"}}, token)
            .status,
        200);
    EXPECT_EQ(t.get("/api/auth/me", token).body["hasPassword"], true);
}

TEST(Account, TheDataFolderAndWhatItHoldsAreTheOwnersAlone) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
    const fs::path base = ::mkdtemp(pattern.data());
    {
        TestServer t(base / "date");
        t.registerUser("ana@example.test", false);
        EXPECT_EQ(t.post("/api/auth/forgot-password", {{"email", "ana@example.test"}}).status, 200);
        t.awaitMail(1);

        const auto mode = [](const fs::path& p) { return int(fs::status(p).permissions() & fs::perms::all); };
        EXPECT_EQ(mode(t.dataDir()), 0700);
        EXPECT_EQ(mode(t.dataDir() / "outbox"), 0700);
        for (const char* name : {"velmora.db", "velmora.db-wal"}) {
            ASSERT_TRUE(fs::exists(t.dataDir() / name)) << name;
            EXPECT_EQ(mode(t.dataDir() / name), 0600) << name;
        }
        const auto mails = t.outbox();
        ASSERT_EQ(mails.size(), 2u);
        for (const auto& mail : mails)
            EXPECT_EQ(mode(mail), 0600) << mail;
    }
    fs::remove_all(base);
}

// Whether the address has an account must not show in any answer to a stranger.
class UnknownAddressTest : public ::testing::TestWithParam<const char*> {};

TEST_P(UnknownAddressTest, FiveWrongPasswordsLockAnyAddressAlike) {
    TestServer t;
    t.registerUser("ana@example.test");
    std::vector<int> statuses;
    for (int i = 0; i < 6; ++i)
        statuses.push_back(
            t.post("/api/auth/login", {{"email", GetParam()}, {"password", "gresita-1234"}}).status);
    EXPECT_EQ(statuses, (std::vector<int>{401, 401, 401, 401, 423, 423}));
    t.clock().advance(15 * 60 + 1);
    EXPECT_EQ(t.post("/api/auth/login", {{"email", GetParam()}, {"password", "gresita-1234"}}).status, 401);
}

TEST_P(UnknownAddressTest, ForgotPasswordAnswersBeforeAnyMailIsWritten) {
    TestServer t;
    t.registerUser("ana@example.test");
    // An outbox that cannot be written must not turn a real address's answer into an error.
    const auto outbox = t.dataDir() / "outbox";
    std::filesystem::remove_all(outbox);
    std::ofstream(outbox) << "not a folder";
    const auto reply = t.post("/api/auth/forgot-password", {{"email", GetParam()}});
    std::filesystem::remove(outbox);
    std::filesystem::create_directory(outbox);
    EXPECT_EQ(reply.status, 200) << reply.raw;
}

INSTANTIATE_TEST_SUITE_P(Addresses, UnknownAddressTest,
                         ::testing::Values("ana@example.test", "nimeni@example.test"));

namespace {

// The token of a fresh reset link for the account.
std::string resetToken(TestServer& t, const std::string& email) {
    const auto before = t.outbox().size();
    t.post("/api/auth/forgot-password", {{"email", email}});
    t.awaitMail(before);
    const auto link = TestServer::linkIn(t.lastMailTo(email), "/reset-password?token=");
    return link.substr(link.find('=') + 1);
}

} // namespace

TEST(Account, TheResetPageTakesRegistrationLimitsFromTheBodyOnly) {
    TestServer t;
    t.registerUser("ana@example.test");
    const auto form = [&](const std::string& target, const std::string& body) {
        return t.send("POST", target, body, "", "application/x-www-form-urlencoded").status;
    };
    const std::string token = resetToken(t, "ana@example.test");
    EXPECT_EQ(form("/reset-password", "token=" + token + "&password=" + std::string(8000, 'a')), 400);
    EXPECT_EQ(form("/reset-password?token=" + token + "&password=parola-noua-123", "x=1"), 400);
    // Five three-byte characters are five characters, too few.
    EXPECT_EQ(
        form("/reset-password", "token=" + token + "&password=%E2%82%AC%E2%82%AC%E2%82%AC%E2%82%AC%E2%82%AC"),
        400);
    EXPECT_EQ(t.login("ana@example.test").value("twoFactorRequired", true), false);
    EXPECT_EQ(form("/reset-password", "token=" + token + "&password=parola-noua-123"), 200);
}

struct NameCase {
    const char* name;
    std::string displayName;
    int status;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class DisplayNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(DisplayNameTest, NamesAreCountedInCharactersAndHoldNoControlCharacters) {
    const auto& c = GetParam();
    TestServer t;
    const std::string token = t.registerUser("ana@example.test", false)["accessToken"];
    EXPECT_EQ(t.patch("/api/auth/me", {{"displayName", c.displayName}}, token).status, c.status);
    const auto reply = t.post("/api/auth/register", {{"email", "bob@example.test"},
                                                     {"password", "parola-lunga-1"},
                                                     {"displayName", c.displayName},
                                                     {"acceptTerms", true}});
    EXPECT_EQ(reply.status, c.status == 200 ? 201 : c.status) << reply.raw;
}

std::string repeated(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

INSTANTIATE_TEST_SUITE_P(Names, DisplayNameTest,
                         ::testing::Values(NameCase{"TwentySixEmoji", repeated("\xF0\x9F\x9A\x97", 26), 200},
                                           NameCase{"HundredDiacritics", repeated("\xC8\x99", 100), 200},
                                           NameCase{"HundredAndOneDiacritics", repeated("\xC8\x99", 101),
                                                    400},
                                           NameCase{"Nul", std::string("Ana\0Pop", 7), 400},
                                           NameCase{"LineBreakInside", "Ana\nPop", 400}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Account, MailToOneAddressIsLimitedPerHour) {
    TestServer t;
    const std::string token = t.registerUser("ana@example.test")["accessToken"];
    // The registration already wrote one.
    int refusedCodes = 0;
    for (int i = 0; i < 10; ++i)
        refusedCodes += t.post("/api/auth/2fa/code", json::object(), token).status == 429;
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(t.post("/api/auth/forgot-password", {{"email", "ana@example.test"}}).status, 200);
    // The reset mails are written after the answers; give them time to be refused.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(refusedCodes, 3);
    EXPECT_EQ(t.outbox().size(), 8u);

    t.clock().advance(3600);
    const auto before = t.outbox().size();
    EXPECT_EQ(t.post("/api/auth/2fa/code", json::object(), t.login("ana@example.test")["accessToken"]).status,
              200);
    EXPECT_EQ(t.outbox().size(), before + 1);
}
