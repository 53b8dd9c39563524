#include "raw_connection.h"
#include "test_server.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <thread>

using namespace velmora;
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
    const auto setup = t.post("/api/auth/2fa/totp/setup", {{"password", TestServer::password}}, token).body;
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

namespace {

// Every column of the schema that names a user: a foreign key to the accounts, or an author's column.
std::vector<std::pair<std::string, std::string>> userColumns(TestServer& t) {
    return t.server().context().db.read([](Connection& c) {
        std::vector<std::pair<std::string, std::string>> found;
        auto& tables = c.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'users' "
                                 "AND name NOT LIKE 'sqlite_%' ORDER BY name");
        while (tables.step()) {
            const auto table = tables.text(0);
            auto& columns = c.prepare("SELECT i.name, EXISTS (SELECT 1 FROM pragma_foreign_key_list(?1) f "
                                      "WHERE f.\"from\" = i.name AND f.\"table\" = 'users') "
                                      "FROM pragma_table_info(?1) i");
            columns.with(table);
            while (columns.step()) {
                const auto column = columns.text(0);
                if (columns.integer(1) != 0 || column == "user_id" || column == "admin_id" ||
                    column.ends_with("_by"))
                    found.emplace_back(table, column);
            }
        }
        return found;
    });
}

// Every column of every table, for looking for a text anywhere in the database.
std::vector<std::pair<std::string, std::string>> allColumns(TestServer& t) {
    return t.server().context().db.read([](Connection& c) {
        std::vector<std::pair<std::string, std::string>> found;
        auto& s = c.prepare("SELECT m.name, i.name FROM sqlite_master m, pragma_table_info(m.name) i "
                            "WHERE m.type = 'table' ORDER BY 1, 2");
        while (s.step())
            found.emplace_back(s.text(0), s.text(1));
        return found;
    });
}

std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// Ana learns, trains, takes a simulation, sets goals, reports questions and, as an administrator for a
// while, closes a report; then she exports her data and deletes her account. The export holds a list for
// every column of the schema that names a user, with exactly her rows; after the deletion no row names
// her id or holds her addresses, and no e-mail to her is left in the outbox.
TEST(Account, ExportHoldsEveryRowOfTheUserAndDeletionLeavesNoneBehind) {
    TestServer t;
    std::string bob = t.registerUser("bob@example.test")["accessToken"];
    std::string ana = t.registerUser("ana@example.test")["accessToken"];
    const std::int64_t anaId = t.get("/api/auth/me", ana).body["id"];
    const std::int64_t bobId = t.get("/api/auth/me", bob).body["id"];
    t.server().context().db.write([](Connection& c) { c.exec("UPDATE users SET role = 'ADMIN'"); });
    const std::string secret = "0123456789abcdef0123";
    for (const auto id : {anaId, bobId})
        t.server().accounts().enableTotpWithSecret(id, secret);
    ana = t.signInWithAuthenticator("ana@example.test", secret);
    bob = t.signInWithAuthenticator("bob@example.test", secret);

    ASSERT_EQ(t.post("/api/questions/101/reports", {{"text", "Varianta A pare greșită."}}, ana).status, 201);
    ASSERT_EQ(t.post("/api/questions/102/reports", {{"text", "Poza lipsește."}}, ana).status, 201);
    const auto report = t.get("/api/admin/reports?questionId=101", ana).body[0]["id"].get<int>();
    ASSERT_LT(t.post("/api/admin/reports/" + std::to_string(report) + "/close", json::object(), ana).status,
              300);
    const auto anaUser = "/api/admin/users/" + std::to_string(anaId);
    ASSERT_EQ(t.send("PUT", anaUser + "/role", json({{"role", "USER"}}).dump(), bob).status, 200);
    ASSERT_EQ(t.post(anaUser + "/unlock", json::object(), bob).status, 200);

    const auto learning = t.get("/api/learning/B/next?chapterId=1", ana).body["question"]["id"];
    t.post("/api/learning/B/answers", {{"questionId", learning}, {"selected", "B"}}, ana);
    t.post("/api/training/B/answers", {{"questionId", 103}, {"selected", "B"}}, ana);
    const auto exam = t.post("/api/exams", {{"category", "B"}, {"mode", "simulare"}}, ana).body;
    const auto examPath = "/api/exams/" + std::to_string(exam["id"].get<int>());
    t.post(examPath + "/answers", {{"questionId", exam["questions"][0]["question"]["id"]}, {"selected", "A"}},
           ana);
    t.post(examPath + "/finish", json::object(), ana);
    t.send("PUT", "/api/me/goals/B", json({{"examDate", "2025-07-30"}, {"dailyReminder", true}}).dump(), ana);
    t.get("/api/me/progress/B", ana);
    const auto mails = t.outbox().size();
    t.post("/api/auth/forgot-password", {{"email", "ana@example.test"}});
    t.awaitMail(mails);
    ASSERT_EQ(t.post("/api/auth/change-email",
                     {{"newEmail", "ana.noua@example.test"}, {"password", TestServer::password}}, ana)
                  .status,
              200);
    // Rows that only the second sign-in step and the daily reminder write.
    t.server().context().db.write([&](Connection& c) {
        c.prepare("INSERT INTO login_challenges (token_hash, user_id, expires_at) VALUES "
                  "('hash-of-a-challenge', ?, 1)")
            .with(anaId)
            .run();
        c.prepare("INSERT INTO email_codes (user_id, purpose, code_hash, expires_at) VALUES (?, 'login', "
                  "'hash-of-a-code', 1)")
            .with(anaId)
            .run();
        c.prepare("INSERT INTO backup_codes (user_id, code_hash) VALUES (?, 'hash-of-a-backup-code')")
            .with(anaId)
            .run();
        c.prepare("INSERT INTO trusted_devices (token_hash, user_id, created_at, expires_at) "
                  "VALUES ('hash-of-a-device', ?, 1, 2)")
            .with(anaId)
            .run();
        c.prepare("INSERT INTO reminders_sent (user_id, category_code, day) VALUES (?, 'B', 20000)")
            .with(anaId)
            .run();
    });

    const auto reply = t.get("/api/auth/account/export", ana);
    ASSERT_EQ(reply.status, 200) << reply.raw;
    const auto& data = reply.body;
    EXPECT_EQ(data["account"]["id"], anaId);
    const std::map<std::pair<std::string, std::string>, std::string> exported = {
        {{"admin_audit", "admin_id"}, "adminActions"},
        {{"answer_totals", "user_id"}, "answerTotals"},
        {{"answers", "user_id"}, "answers"},
        {{"backup_codes", "user_id"}, "backupCodes"},
        {{"daily_plans", "user_id"}, "dailyPlans"},
        {{"email_codes", "user_id"}, "emailCodes"},
        {{"exams", "user_id"}, "exams"},
        {{"goals", "user_id"}, "goals"},
        {{"link_tokens", "user_id"}, "emailLinks"},
        {{"login_challenges", "user_id"}, "signInChallenges"},
        {{"progress_days", "user_id"}, "progressDays"},
        {{"question_progress", "user_id"}, "questionProgress"},
        {{"question_reports", "closed_by"}, "closedReports"},
        {{"question_reports", "user_id"}, "questionReports"},
        {{"reminders_sent", "user_id"}, "remindersSent"},
        {{"security_events", "user_id"}, "securityEvents"},
        {{"served_questions", "user_id"}, "servedQuestions"},
        {{"sessions", "user_id"}, "sessions"},
        {{"simulation_totals", "user_id"}, "simulationTotals"},
        {{"training_answers", "user_id"}, "trainingAnswers"},
        {{"trusted_devices", "user_id"}, "trustedDevices"},
    };
    const auto columns = userColumns(t);
    ASSERT_GE(columns.size(), exported.size());
    for (const auto& [table, column] : columns) {
        const auto member = exported.find({table, column});
        ASSERT_NE(member, exported.end()) << table << "." << column << " holds a user but is not exported";
        const auto rows = t.count(table + " WHERE " + column + " = " + std::to_string(anaId));
        EXPECT_GT(rows, 0) << table << "." << column << ": the scenario leaves it empty";
        const auto listed = data.value(member->second, json());
        ASSERT_TRUE(listed.is_array()) << member->second << " is not in the export";
        EXPECT_EQ(std::int64_t(listed.size()), rows) << member->second;
    }
    std::size_t examQuestions = 0;
    for (const auto& e : data.value("exams", json::array()))
        examQuestions += e.value("questions", json::array()).size();
    EXPECT_EQ(std::int64_t(examQuestions),
              t.count("exam_questions WHERE exam_id IN (SELECT id FROM exams WHERE user_id = " +
                      std::to_string(anaId) + ")"));
    for (const auto& [table, column] : allColumns(t))
        if (column.find("hash") != std::string::npos || column.find("secret") != std::string::npos)
            t.server().context().db.read([&](Connection& c) {
                auto& s =
                    c.prepare("SELECT " + column + " FROM " + table + " WHERE " + column + " IS NOT NULL");
                while (s.step())
                    EXPECT_EQ(reply.raw.find(s.text(0)), std::string::npos) << table << "." << column;
            });

    ASSERT_EQ(t.post("/api/auth/account/delete", {{"password", TestServer::password}, {"confirm", true}}, ana)
                  .status,
              200);
    EXPECT_EQ(t.count("users WHERE id = " + std::to_string(anaId)), 0);
    for (const auto& [table, column] : columns)
        EXPECT_EQ(t.count(table + " WHERE " + column + " = " + std::to_string(anaId)), 0)
            << table << "." << column;
    EXPECT_EQ(
        t.count("admin_audit WHERE type LIKE 'admin_user_%' AND target_id = '" + std::to_string(anaId) + "'"),
        0);
    for (const std::string address : {"ana@example.test", "ana.noua@example.test"}) {
        for (const auto& [table, column] : allColumns(t))
            EXPECT_EQ(t.count(table + " WHERE CAST(" + column + " AS TEXT) LIKE '%" + address + "%'"), 0)
                << table << "." << column << " still holds " << address;
        for (const auto& file : t.outbox())
            EXPECT_EQ(fileText(file).find(address), std::string::npos) << file << " still holds " << address;
    }
    EXPECT_FALSE(t.outbox().empty()); // bob's mail stays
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

namespace {

// Messages in the outbox to the address whose subject starts with the encoded form of `subject`.
int mailsTo(TestServer& t, const std::string& email, const std::string& subject) {
    int found = 0;
    for (const auto& file : t.outbox()) {
        std::ifstream in(file);
        const std::string text{std::istreambuf_iterator<char>(in), {}};
        found += text.find("To: <" + email + ">") != std::string::npos &&
                 text.find("Subject: " + subject) != std::string::npos;
    }
    return found;
}

// The subjects' RFC 2047 forms, as the outbox writes them.
const std::string confirmationCodeSubject = "=?UTF-8?B?Q29kIGRlIGNvbmZpcm1hcmUgVmVsbW9yYQ==?=";
const std::string resetSubject = "=?UTF-8?B?UGFyb2xhIG5vdcSDIHBlbnRydSBjb250dWwgVmVsbW9yYQ==?=";

// Waits until every reset asked for so far has been mailed or refused: they are sent in order, so
// once the one asked for the witness arrives, the earlier ones are done.
void drainResets(TestServer& t, const std::string& witness, const char* from = "127.0.0.1") {
    EXPECT_EQ(
        RawConnection(t.server().url(), from).post("/api/auth/forgot-password", {{"email", witness}}).first,
        200);
    t.awaitMailTo(witness);
}

} // namespace

TEST(Account, MailToOneAddressIsLimitedPerKindAndInAll) {
    TestServer t;
    const std::string token = t.registerUser("ana@example.test")["accessToken"];
    t.server().accounts().ensureAccount("martor@example.test", "Martor", TestServer::password, "USER");
    // The registration already wrote one.
    std::vector<int> codes;
    std::string retryAfter;
    for (int i = 0; i < 5; ++i) {
        const auto reply = t.post("/api/auth/2fa/code", json::object(), token);
        codes.push_back(reply.status);
        retryAfter = reply.retryAfter;
    }
    EXPECT_EQ(codes, (std::vector<int>{200, 200, 200, 429, 429}));
    EXPECT_EQ(mailsTo(t, "ana@example.test", confirmationCodeSubject), 3);
    ASSERT_FALSE(retryAfter.empty());
    EXPECT_GT(std::stoi(retryAfter), 0);
    EXPECT_LE(std::stoi(retryAfter), 3600);

    // One confirmation link and three codes leave room for one more of another kind.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(t.post("/api/auth/forgot-password", {{"email", "ana@example.test"}}).status, 200);
    drainResets(t, "martor@example.test");
    EXPECT_EQ(mailsTo(t, "ana@example.test", resetSubject), 1);

    t.clock().advance(3600);
    EXPECT_EQ(t.post("/api/auth/2fa/code", json::object(), t.login("ana@example.test")["accessToken"]).status,
              200);
}

TEST(Account, OneRequesterCannotMailManyAddresses) {
    TestServer t;
    // Twenty mails an hour for one requester, one more asked for.
    std::vector<std::string> addresses;
    for (int i = 0; i < 21; ++i) {
        addresses.push_back("cont" + std::to_string(i) + "@example.test");
        t.server().accounts().ensureAccount(addresses.back(), "Cont", TestServer::password, "USER");
    }
    t.server().accounts().ensureAccount("martor@example.test", "Martor", TestServer::password, "USER");
    for (const auto& address : addresses)
        EXPECT_EQ(t.post("/api/auth/forgot-password", {{"email", address}}).status, 200);
    // Another requester is not held back by the first.
    drainResets(t, "martor@example.test", "127.0.0.2");
    EXPECT_EQ(t.outbox().size(), 21u);
    EXPECT_TRUE(t.lastMailTo(addresses.back()).empty());
}
