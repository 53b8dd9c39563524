/*
 * Drives the administration API end to end: requests go to a TestServer, and the outcome is read
 * from the status, the error code, later reads and the audit log. People puts three accounts on
 * that server and leaves one with a session that administration accepts. The rights suite runs one
 * shared server through a table of routes, while the AdminTest fixture builds a new server and new
 * accounts for each test. Where the API cannot produce a state, tests write to the database, move
 * the clock or restart the server. The schema test at the end needs no server: it migrates a
 * database file through Connection and Schema.
 */
#include "auth/totp.h"
#include "core/iso_time.h"
#include "store/connection.h"
#include "store/database_error.h"
#include "store/schema.h"
#include "test_server.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

using namespace velmora;
using namespace velmora::testing;
using nlohmann::json;

namespace {

// A learner, an administrator without the authenticator and an administrator with it.
struct People {
    // The steps depend on their order. The accounts must exist before their roles are set, the
    // role before the second step that administration asks for, and the secret before the sign-in
    // that uses it. The first token of the administrator is therefore replaced at the end, while
    // halfAdmin keeps the one issued before the promotion.
    explicit People(TestServer& t)
        : t(t) {
        learner = t.registerUser("ana@example.test")["accessToken"];
        halfAdmin = t.registerUser("dan@example.test")["accessToken"];
        admin = t.registerUser("radu@example.test")["accessToken"];
        learnerId = idOf(learner);
        adminId = idOf(admin);
        // The first administrators are made directly in the database, because the role route
        // itself needs an administrator.
        t.server().context().db.write([](Connection& c) {
            c.exec(
                "UPDATE users SET role = 'ADMIN' WHERE email IN ('dan@example.test', 'radu@example.test')");
        });
        t.server().accounts().enableTotpWithSecret(adminId, secret);
        // Administration needs a session that passed the second step since the promotion.
        admin = t.signInWithAuthenticator("radu@example.test", secret);
    }
    // Asks the server whom the token belongs to, so the id is the one the account really has. A
    // reply without a numeric id makes the JSON conversion throw, which fails the test at once.
    std::int64_t idOf(const std::string& token) { return t.get("/api/auth/me", token).body["id"]; }

    // One secret serves every account that is given the authenticator, so a test can enrol the
    // learner too and compute the codes itself.
    static constexpr const char* secret = "0123456789abcdef0123";
    // Only a reference is held, so the server has to be created before this object and destroyed
    // after it.
    TestServer& t;
    std::string learner, halfAdmin, admin;
    std::int64_t learnerId = 0, adminId = 0;
};

// One request as plain data. The body is raw text rather than JSON, and an empty string means that
// there is none.
struct Route {
    const char* method;
    const char* path;
    const char* body;
};

// GoogleTest finds this operator through the type of its argument and uses it to print the
// parameter. The body is left out, which keeps failure messages to the method and the path.
std::ostream& operator<<(std::ostream& out, const Route& r) {
    return out << r.method << " " << r.path;
}

// Each row becomes a test of its own, all on the same server, so a row may meet what earlier rows
// changed, and its request need not succeed for the administrator. The role, unlock and logout
// rows aim at user 999 and not at one of the three accounts, whose sessions the later rows still
// need. The last row has a made-up path, which must be guarded like the rest. The list is kept by
// hand: a route missing from it is not checked here.
const Route adminRoutes[] = {
    {"GET", "/api/admin/audit?limit=300", ""},
    {"POST", "/api/admin/stats/recalculate", ""},
    {"GET", "/api/admin/chapters", ""},
    {"POST", "/api/admin/chapters", R"({"code": "noua", "name": "Nou"})"},
    {"PUT", "/api/admin/chapters/1",
     R"({"code": "indicatoare", "name": "Indicatoare", "description": null, "legalReference": null})"},
    {"DELETE", "/api/admin/chapters/1", ""},
    {"POST", "/api/admin/chapters/reorder", "[2, 1, 9, 10]"},
    {"GET", "/api/admin/tags", ""},
    {"POST", "/api/admin/tags", R"({"code": "nou", "name": "Nou"})"},
    {"PUT", "/api/admin/tags/1", R"({"code": "capcana", "name": "Capcană"})"},
    {"DELETE", "/api/admin/tags/1", ""},
    {"GET", "/api/admin/categories", ""},
    {"PUT", "/api/admin/categories/B", R"({"name": "Autoturisme", "questionCount": 26, "durationMinutes": 30,
                                          "maxWrong": 4, "minCorrect": 22, "active": true})"},
    {"GET", "/api/admin/categories/B/weights", ""},
    {"PUT", "/api/admin/categories/B/weights", R"({"1": 2})"},
    {"GET", "/api/admin/questions?page=0&size=50", ""},
    {"GET", "/api/admin/questions/101", ""},
    {"POST", "/api/admin/questions", R"({"text": "Ce?", "optionA": "a", "optionB": "b", "optionC": "c",
                                        "correctAnswers": "A", "categories": ["B"]})"},
    {"PUT", "/api/admin/questions/101", R"({"text": "Ce?", "optionA": "a", "optionB": "b", "optionC": "c",
                                           "correctAnswers": "A", "explanation": null, "legalReference": null,
                                           "active": true, "categories": ["B"], "tags": [], "version": 1})"},
    {"POST", "/api/admin/questions/move", R"({"questionIds": [101], "chapterId": 2})"},
    {"GET", "/api/admin/reports?questionId=101", ""},
    {"POST", "/api/admin/reports/1/close", ""},
    {"GET", "/api/admin/users?size=100", ""},
    {"GET", "/api/admin/users/999", ""},
    {"PUT", "/api/admin/users/999/role", R"({"role": "USER"})"},
    {"POST", "/api/admin/users/999/unlock", ""},
    {"POST", "/api/admin/users/999/logout-all", ""},
    {"GET", "/api/admin/no-such-page", ""},
};

// The server and the accounts are static, so they outlive a single test and all the routes share
// them. Anything counted on them must be compared with a value taken within the same test.
class AdminRightsTest : public ::testing::TestWithParam<Route> {
protected:
    // GoogleTest runs this once before the first route. People signs its accounts up on the
    // server, so the server comes first.
    static void SetUpTestSuite() {
        server = new TestServer;
        people = new People(*server);
    }
    // People holds a reference to the server and goes before it.
    static void TearDownTestSuite() {
        delete people;
        delete server;
    }
    // Sends the route under test as the owner of the token; the empty token makes the request
    // anonymous.
    Reply send(const std::string& token) {
        const auto& r = GetParam();
        return server->send(r.method, r.path, r.body, token);
    }

    static TestServer* server;
    static People* people;
};

TestServer* AdminRightsTest::server = nullptr;
People* AdminRightsTest::people = nullptr;

TEST_P(AdminRightsTest, OnlyAnAdministratorWithTheAuthenticatorGetsThrough) {
    // Earlier routes have already left entries on the shared server, so only the growth from here
    // on means anything.
    const auto audit = server->count("admin_audit");
    EXPECT_EQ(send("").status, 401);
    const auto learner = send(people->learner);
    EXPECT_EQ(learner.status, 403) << learner.raw;
    EXPECT_EQ(learner.body["error"], "forbidden");
    const auto half = send(people->halfAdmin);
    EXPECT_EQ(half.status, 403) << half.raw;
    EXPECT_EQ(half.body["error"], "totp_required");
    // The refusal must also tell this account what to do, so a piece of the message is checked and
    // not just the code.
    EXPECT_NE(half.body["message"].get<std::string>().find("Activeaz-o"), std::string::npos);
    // Both refusals are in the log, with who tried and what; the anonymous request is not.
    ASSERT_EQ(server->count("admin_audit"), audit + 2);
    // The log lists the newest entry first. The half administrator was refused last and is
    // therefore entry 0, the learner entry 1.
    const auto log = server->get("/api/admin/audit?limit=2", people->admin).body;
    const std::string target = std::string(GetParam().method) + " " + GetParam().path;
    ASSERT_EQ(log.size(), 2u) << log;
    for (const auto& [entry, email] : {std::pair{log[0], "dan@example.test"}, {log[1], "ana@example.test"}}) {
        EXPECT_EQ(entry.value("type", ""), "admin_access_refused") << entry;
        EXPECT_EQ(entry.value("adminEmail", ""), email) << entry;
        // The log keeps the path without its query: "GET /api/admin/audit?limit=300" is expected
        // as "GET /api/admin/audit". For a path without a question mark, find gives npos and
        // substr keeps the whole text.
        EXPECT_EQ(entry.value("details", ""), target.substr(0, target.find('?'))) << entry;
    }

    // Sent last, because a change that succeeds may add its own log entry and upset the count
    // above. Getting through means only that access was granted: a 404, 409 or 400 for the content
    // is fine, but a 405 would show that the table pairs the path with a wrong method.
    const auto admin = send(people->admin);
    EXPECT_NE(admin.status, 401) << admin.raw;
    EXPECT_NE(admin.status, 403) << admin.raw;
    EXPECT_NE(admin.status, 405) << admin.raw;
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, AdminRightsTest, ::testing::ValuesIn(adminRoutes));

// GoogleTest creates the fixture anew for each test, so every test starts with its own server and
// an audit log without entries. Several tests rely on this when they expect an exact log size.
class AdminTest : public ::testing::Test {
protected:
    // A null body is sent as empty text, not as the JSON word null. The token is read from p.admin
    // at each call, so a test that signs in again only has to replace that field.
    Reply send(const std::string& method, const std::string& path, const json& body = nullptr) {
        return t.send(method, path, body.is_null() ? "" : body.dump(), p.admin);
    }
    // For requests that are expected to succeed. A status of 300 or more marks the test as failed
    // but does not stop it, and the reply's body is returned either way.
    json ok(const std::string& method, const std::string& path, const json& body = nullptr) {
        const auto reply = send(method, path, body);
        EXPECT_LT(reply.status, 300) << method << " " << path << ": " << reply.raw;
        return reply.body;
    }
    // Gives the whole document: the editable fields sit under "question", while "categories" and
    // "reports" stand beside it.
    json question(std::int64_t id) { return ok("GET", "/api/admin/questions/" + std::to_string(id)); }
    // Builds a save that the server accepts, by reading the question first and passing on its
    // current version. Only part of it is copied: active becomes true, the categories become just
    // B and the tags are emptied, so saving it can change more than the text. The empty list is
    // spelled json::array() because empty braces would give null.
    json questionBody(std::int64_t id, const std::string& text) {
        const auto q = question(id)["question"];
        return {{"text", text},
                {"optionA", q["optionA"]},
                {"optionB", q["optionB"]},
                {"optionC", q["optionC"]},
                {"correctAnswers", q["correctAnswers"]},
                {"explanation", q["explanation"]},
                {"legalReference", q["legalReference"]},
                {"chapterId", q["chapterId"]},
                {"active", true},
                {"categories", {"B"}},
                {"tags", json::array()},
                {"version", q["version"]}};
    }

    TestServer t;
    // Members are built in the order of declaration and destroyed in reverse, so p must stay below
    // t, which its initializer uses.
    People p{t};
};

TEST_F(AdminTest, AStaleSaveIsRefusedAndWritesNothing) {
    const auto base = questionBody(101, "Prima formulare");
    // The save raises the stored version by one, while base still carries the number from before
    // it. That makes a copy of base stale from here on.
    EXPECT_EQ(ok("PUT", "/api/admin/questions/101", base)["version"], base["version"].get<int>() + 1);
    // Counted after the successful save, which has its own entry; from here the number must not
    // move.
    const auto audit = t.count("admin_audit");

    auto stale = base;
    stale["text"] = "A doua formulare";
    const auto refused = send("PUT", "/api/admin/questions/101", stale);
    EXPECT_EQ(refused.status, 409);
    EXPECT_EQ(refused.body["error"], "modified_by_other");
    EXPECT_EQ(question(101)["question"]["text"], "Prima formulare");
    EXPECT_EQ(t.count("admin_audit"), audit);
}

TEST_F(AdminTest, OfTwoAdministratorsSavingTheSameVersionExactlyOneWins) {
    // The text is a placeholder, since each thread sets its own. What matters is that all of them
    // start from the same version.
    const auto base = questionBody(102, "");
    constexpr int savers = 6;
    std::atomic<int> saved{0}, conflicts{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < savers; ++i)
        threads.emplace_back([&, i] {
            // Each thread has its own client and its own copy of the body, and what they share is
            // either only read or atomic. The saves go over real connections, so they can overlap
            // in the server.
            httplib::Client client(t.server().url());
            client.set_bearer_token_auth(p.admin);
            auto body = base;
            body["text"] = "Varianta " + std::to_string(i);
            const auto res = client.Put("/api/admin/questions/102", body.dump(), "application/json");
            // A lost connection or an unexpected status is counted in neither number. The expected
            // 1 and 5 therefore also prove that all six requests were answered.
            if (res && res->status == 200)
                ++saved;
            else if (res && res->status == 409 && json::parse(res->body)["error"] == "modified_by_other")
                ++conflicts;
        });
    // The counters are final only once every thread has ended.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(saved, 1);
    EXPECT_EQ(conflicts, savers - 1);
    // The version went up by one, not by six, so the refused saves left no trace on the row.
    EXPECT_EQ(question(102)["question"]["version"], base["version"].get<int>() + 1);
}

// Each request fails part way; the chapters, the questions, the weights and the log stay as they were.
TEST_F(AdminTest, BulkChangesAreAllOrNothing) {
    // The weights are filled in first, so that a refused change which had already cleared or
    // replaced some of them would show in the snapshot.
    ok("PUT", "/api/admin/categories/B/weights", {{"1", 2}, {"2", 1}});
    // Collects everything these requests could touch into one array that can be compared whole.
    // The log is part of it, so a refused request that still wrote an entry would fail the test
    // too.
    const auto snapshot = [&] {
        return json{ok("GET", "/api/admin/chapters"), ok("GET", "/api/admin/questions?size=200"),
                    ok("GET", "/api/admin/categories/B/weights"), ok("GET", "/api/admin/audit")};
    };
    const auto before = snapshot();
    // Most rows begin with something valid and break later: question 101 exists but 999999 does
    // not, and weight 5 is fine but "mult" is no number. The orders leave chapters out, name an
    // unknown one or repeat one. The last row deletes a chapter that still holds question 101.
    const Route refused[] = {
        {"POST", "/api/admin/questions/move", R"({"questionIds": [101, 999999, 102], "chapterId": 2})"},
        {"POST", "/api/admin/questions/move", R"({"questionIds": [101, 102], "chapterId": 999})"},
        {"POST", "/api/admin/chapters/reorder", "[2, 1]"},
        {"POST", "/api/admin/chapters/reorder", "[2, 1, 9, 999]"},
        {"POST", "/api/admin/chapters/reorder", "[2, 2, 9]"},
        {"PUT", "/api/admin/categories/B/weights", R"({"2": 5, "999": 1})"},
        {"PUT", "/api/admin/categories/B/weights", R"({"1": 5, "2": "mult"})"},
        {"PUT", "/api/admin/questions/101", R"({"text": "x", "optionA": "a", "optionB": "b", "optionC": "c",
                                               "correctAnswers": "A", "explanation": null, "legalReference": null,
                                               "active": true, "categories": ["B"], "version": 1,
                                               "tags": ["nu-exista"]})"},
        {"DELETE", "/api/admin/chapters/1", ""},
    };
    for (const auto& r : refused) {
        const auto reply = t.send(r.method, r.path, r.body, p.admin);
        EXPECT_GE(reply.status, 400) << r << ": " << reply.raw;
        // Compared after each request and not once at the end, so a failure names the request that
        // caused it.
        EXPECT_EQ(snapshot(), before) << r;
    }

    // The same route with valid ids does move both questions, so the refusals above come from
    // their content.
    EXPECT_EQ(ok("POST", "/api/admin/questions/move", {{"questionIds", {101, 102}}, {"chapterId", 10}}),
              json({{"moved", 2}}));
    EXPECT_EQ(question(101)["question"]["chapterId"], 10);
    EXPECT_EQ(question(102)["question"]["chapterId"], 10);
}

// A chapter as the edit form sends it: every text, the empty ones as null.
json chapterBody(const char* code, const char* name) {
    return {{"code", code}, {"name", name}, {"description", nullptr}, {"legalReference", nullptr}};
}

// A new question that names no chapter: it goes to "De clasificat".
const json kQuestionWithoutChapter = {{"text", "Fără capitol"}, {"optionA", "a"},
                                      {"optionB", "b"},         {"optionC", "c"},
                                      {"correctAnswers", "A"},  {"categories", {"B"}}};

// "De clasificat" (10) collects the questions saved without a chapter, whatever the administrators do.
TEST_F(AdminTest, TheUnsortedChapterStaysNamedKeptAndLast) {
    // Returns the ids in the order in which the API lists the chapters, which is the order under
    // test.
    const auto order = [&] {
        std::vector<std::int64_t> ids;
        for (const auto& ch : ok("GET", "/api/admin/chapters"))
            ids.push_back(ch["id"]);
        return ids;
    };
    // Expects a change to chapter 10 to be refused as a conflict, with the message that fits the
    // attempt.
    const auto kept = [&](const std::string& method, const json& body, const std::string& words) {
        const auto reply = send(method, "/api/admin/chapters/10", body);
        EXPECT_EQ(reply.status, 409) << method << " " << reply.raw;
        EXPECT_EQ(reply.body.value("error", ""), "chapter_kept") << method;
        EXPECT_NE(reply.body.value("message", "").find(words), std::string::npos) << reply.raw;
    };
    kept("PUT", chapterBody("de-clasificat", "Altele"), "nu se poate redenumi");
    kept("DELETE", nullptr, "nu se poate șterge");
    // Only the name is fixed: the same name with a new description is accepted.
    ok("PUT", "/api/admin/chapters/10",
       {{"code", "de-clasificat"},
        {"name", "De clasificat"},
        {"description", "Întrebări de așezat"},
        {"legalReference", nullptr}});
    const auto added = ok("POST", "/api/admin/chapters", {{"code", "noua"}, {"name", "Nou"}})["id"];
    // A new chapter goes to the end of the others but before chapter 10.
    EXPECT_EQ(order(), (std::vector<std::int64_t>{1, 2, 9, added, 10}));
    // The request puts chapter 10 first. The others take the order asked for, and 10 still comes
    // last.
    ok("POST", "/api/admin/chapters/reorder", json::array({10, added, 9, 2, 1}));
    EXPECT_EQ(order(), (std::vector<std::int64_t>{added, 9, 2, 1, 10}));
    // The chapter is still empty, so it can be deleted; the question created next must find
    // chapter 10 all the same.
    ok("DELETE", "/api/admin/chapters/" + std::to_string(added.get<int>()));

    const auto created = ok("POST", "/api/admin/questions", kQuestionWithoutChapter);
    EXPECT_EQ(question(created["id"])["question"]["chapterId"], 10);
}

// A database written before the chapter had its flag gets it: by its name, or anew when it was renamed.
TEST_F(AdminTest, AnOlderDatabaseFindsItsUnsortedChapter) {
    // Turns the current database back into one of version 11, restarts the server so that the
    // later migration steps run on it, and returns the id of the chapter that ended up as the
    // unsorted one.
    const auto migrateWithChapter10Named = [&](const std::string& name) {
        t.server().context().db.write([&](Connection& c) {
            // The index and the trigger are dropped before the columns, because SQLite refuses to
            // drop a column that an index or a trigger still uses. Setting user_version makes the
            // migration take the file for an older one.
            c.exec("DROP INDEX chapters_unsorted; ALTER TABLE chapters DROP COLUMN unsorted; "
                   "DROP TRIGGER users_role_changed; ALTER TABLE sessions DROP COLUMN second_step_at; "
                   "PRAGMA user_version = 11");
            // With the flag gone, the name is the one thing by which the migration can recognise
            // the chapter.
            c.prepare("UPDATE chapters SET name = ? WHERE id = 10").with(name).run();
        });
        t.restart();
        // The sessions' second-step marks went with the column.
        p.admin = t.signInWithAuthenticator("radu@example.test", People::secret);
        // The unsorted chapter is listed last, whatever its id, so back() finds it in both cases.
        const auto unsorted = ok("GET", "/api/admin/chapters").back();
        EXPECT_EQ(unsorted["name"], "De clasificat");
        const auto path = "/api/admin/chapters/" + std::to_string(unsorted["id"].get<int>());
        // Finding the chapter is not enough: it must again be protected from deletion and
        // renaming, and receive the questions that name no chapter.
        EXPECT_EQ(send("DELETE", path).status, 409);
        EXPECT_EQ(send("PUT", path, chapterBody("x", "Altele")).status, 409);
        const auto created = ok("POST", "/api/admin/questions", kQuestionWithoutChapter);
        EXPECT_EQ(question(created["id"])["question"]["chapterId"], unsorted["id"]);
        return unsorted["id"].get<std::int64_t>();
    };
    // With the name kept, chapter 10 gets its flag back. In the second call chapter 10 is an
    // ordinary chapter called "Redenumit", so a new one must appear under another id.
    EXPECT_EQ(migrateWithChapter10Named("De clasificat"), 10);
    EXPECT_NE(migrateWithChapter10Named("Redenumit"), 10);
}

TEST_F(AdminTest, TheChapterOrderIsReadLikeEveryOtherBody) {
    const auto order = [&] { return ok("GET", "/api/admin/chapters"); };
    const auto before = order();
    // Forty opening and forty closing brackets balance, so the text is well formed; it is the
    // depth that is to be refused.
    const std::string nested = std::string(40, '[') + std::string(40, ']');
    const struct {
        std::string body;
        const char* type;
        int status;
        const char* error;
    } refused[] = {
        {"[9, 2, 1]", "text/plain", 415, "unsupported_media_type"},
        {"[9, 2, 1]", "application/x-www-form-urlencoded", 415, "unsupported_media_type"},
        {nested, "application/json", 400, "invalid_json"},
    };
    for (const auto& r : refused) {
        // Goes to the server object directly, because the fixture's send cannot choose the content
        // type.
        const auto reply = t.send("POST", "/api/admin/chapters/reorder", r.body, p.admin, r.type);
        EXPECT_EQ(reply.status, r.status) << r.type << ": " << reply.raw;
        EXPECT_EQ(reply.body.value("error", ""), r.error) << r.type;
        // The order must be unchanged after each refusal, so a body read before its type was
        // checked would be noticed.
        EXPECT_EQ(order(), before) << r.type;
    }
}

TEST_F(AdminTest, TheExamComposerFollowsNewWeightsAtOnce) {
    // With a single question in the exam, its id shows which chapter the composer took it from.
    ok("PUT", "/api/admin/categories/B",
       {{"name", "Autoturisme"},
        {"questionCount", 1},
        {"durationMinutes", 30},
        {"maxWrong", 0},
        {"minCorrect", 1},
        {"active", true}});
    const auto examQuestion = [&] {
        const auto exam = t.post("/api/exams", {{"category", "B"}, {"mode", "simulare"}}, p.learner);
        EXPECT_EQ(exam.status, 201) << exam.raw;
        EXPECT_EQ(exam.body["questions"].size(), 1u);
        return exam.body["questions"][0]["question"]["id"].get<std::int64_t>();
    };
    // All the weight lies on chapter 2, so the exam must hold question 102. After the next change
    // it lies on chapter 9, and 103 must follow without a restart.
    ok("PUT", "/api/admin/categories/B/weights", {{"2", 1}});
    EXPECT_EQ(examQuestion(), 102);
    ok("PUT", "/api/admin/categories/B/weights", {{"9", 1}, {"2", 0}});
    EXPECT_EQ(examQuestion(), 103);
    // A weight of zero is stored and returned like any other; it is not dropped from the list.
    EXPECT_EQ(ok("GET", "/api/admin/categories/B/weights"), json({{"9", 1.0}, {"2", 0.0}}));
}

TEST_F(AdminTest, ChangesAreLoggedWithTheirAuthorAndNoSecret) {
    ok("POST", "/api/admin/tags", {{"code", "noua"}, {"name", "Nouă"}});
    ok("POST", "/api/admin/users/" + std::to_string(p.learnerId) + "/logout-all");
    // The logout took effect at once: the learner's token is refused although it has not been used
    // up or replaced.
    EXPECT_EQ(t.get("/api/auth/me", p.learner).status, 401);
    const auto audit = ok("GET", "/api/admin/audit?limit=300");
    ASSERT_EQ(audit.size(), 2u);
    // The newest entry comes first, so the logout precedes the tag that was created before it.
    EXPECT_EQ(audit[0]["type"], "admin_user_logout_all");
    EXPECT_EQ(audit[0]["targetId"], std::to_string(p.learnerId));
    EXPECT_EQ(audit[0]["adminEmail"], "radu@example.test");
    EXPECT_EQ(audit[0]["adminId"], p.adminId);
    EXPECT_EQ(audit[1]["type"], "admin_tag_create");
    EXPECT_EQ(audit[1]["details"], "noua");
    // The test clock has not been moved since the request, so the entry must carry exactly this
    // time.
    EXPECT_EQ(audit[1]["createdAt"], IsoTime::format(t.clock().now()));
    // Searches the text of the whole log, so a token or password would be found in any field,
    // including those not checked above. The password is wrapped in a string to give the list a
    // single type.
    for (const auto& secret : {p.admin, p.learner, std::string(TestServer::password)})
        EXPECT_EQ(audit.dump().find(secret), std::string::npos);
}

TEST_F(AdminTest, RolesUnlockingAndTheLastAdministrator) {
    const auto self = "/api/admin/users/" + std::to_string(p.adminId) + "/role";
    // Refused although a second administrator exists at this point, so this rule is separate from
    // the one about the last administrator.
    const auto own = send("PUT", self, {{"role", "USER"}});
    EXPECT_EQ(own.status, 409);
    EXPECT_EQ(own.body["message"], "Nu îți poți scoate singur rolul de administrator.");

    const auto learner = "/api/admin/users/" + std::to_string(p.learnerId);
    ok("PUT", learner + "/role", {{"role", "ADMIN"}});
    EXPECT_EQ(ok("GET", learner)["account"]["role"], "ADMIN");
    ok("PUT", learner + "/role", {{"role", "USER"}});
    // A role outside the known ones is a bad request and not a silent fallback to USER.
    EXPECT_EQ(send("PUT", learner + "/role", {{"role", "ROOT"}}).status, 400);

    // The other administrator (without the authenticator) leaves; the last one must stay.
    const auto others = ok("GET", "/api/admin/users?search=dan@&size=100");
    ASSERT_EQ(others["total"], 1);
    ok("PUT", "/api/admin/users/" + std::to_string(others["items"][0]["id"].get<int>()) + "/role",
       {{"role", "USER"}});
    // The API has just refused this change, so the role is taken away in the database.
    t.server().context().db.write([&](Connection& c) {
        c.prepare("UPDATE users SET role = 'USER' WHERE id = ?").with(p.adminId).run();
    });
    // The token is the same as before, yet it no longer opens the administration: the stored role
    // counts on each request, not the role at sign-in.
    EXPECT_EQ(send("GET", "/api/admin/users").status, 403);

    // Twelve wrong passwords in a row are enough to lock the account, as the field checked below
    // shows.
    for (int i = 0; i < 12; ++i)
        t.post("/api/auth/login", {{"email", "ana@example.test"}, {"password", "gresita-de-tot"}});
    t.server().context().db.write([&](Connection& c) {
        c.prepare("UPDATE users SET role = 'ADMIN' WHERE id = ?").with(p.adminId).run();
    });
    // The role was given back a moment ago, and administration needs a second step passed since
    // then, so the old session will not do.
    p.admin = t.signInWithAuthenticator("radu@example.test", People::secret);
    // The capitals are deliberate: the search must find the address regardless of case.
    const auto locked = ok("GET", "/api/admin/users?search=ANA@&size=100");
    ASSERT_EQ(locked["items"].size(), 1u);
    EXPECT_TRUE(locked["items"][0].contains("lockedUntil")) << locked;
    ok("POST", learner + "/unlock");
    // The field is absent once the account is unlocked, not null or in the past.
    EXPECT_FALSE(ok("GET", "/api/admin/users?search=ana@&size=100")["items"][0].contains("lockedUntil"));
    EXPECT_EQ(t.login("ana@example.test").contains("accessToken"), true);
}

// A session opened before the promotion, even one that passed the second step, and a device trusted
// before it give no administration: a second step passed since then does.
TEST_F(AdminTest, AdministrationNeedsASecondStepPassedSinceThePromotion) {
    const std::string ana = "ana@example.test";
    t.server().accounts().enableTotpWithSecret(p.learnerId, People::secret);
    // Signs in with password and code and asks for the device to be remembered, which returns both
    // a session and a device token.
    const auto rememberedSignIn = [&] {
        // A code normally lasts for a thirty-second step and is good for one use, so moving on by
        // that much gives each call a new one. It also sets the sign-ins apart in time from the
        // promotion.
        t.clock().advance(30);
        const auto reply = t.post("/api/auth/login/2fa",
                                  {{"challengeToken", t.login(ana)["challengeToken"]},
                                   {"method", "totp"},
                                   {"code", Totp::code(People::secret, Totp::stepAt(t.clock().now()))},
                                   {"rememberDevice", true}});
        EXPECT_TRUE(reply.body.contains("trustedDeviceToken")) << reply.raw;
        return reply.body;
    };
    // Signs in with the password and a device token. The reply holds an access token if the device
    // is accepted, or asks for the second step if it is not.
    const auto throughDevice = [&](const json& device) {
        return t
            .post("/api/auth/login",
                  {{"email", ana}, {"password", TestServer::password}, {"trustedDeviceToken", device}})
            .body;
    };
    const auto before = rememberedSignIn();

    ok("PUT", "/api/admin/users/" + std::to_string(p.learnerId) + "/role", {{"role", "ADMIN"}});
    // The first token never passed a second step, the other passed one before the promotion. Both
    // are refused with the same code, so neither kind of session gains rights from the new role.
    for (const auto& token : {p.learner, before["accessToken"].get<std::string>()}) {
        const auto refused = t.get("/api/admin/users", token);
        EXPECT_EQ(refused.status, 403) << refused.raw;
        EXPECT_EQ(refused.body.value("error", ""), "second_step_required");
    }
    // The device was trusted while the account was an ordinary one, so it may not replace the
    // second step now.
    EXPECT_EQ(throughDevice(before["trustedDeviceToken"]).value("twoFactorRequired", false), true);

    const auto after = rememberedSignIn();
    EXPECT_EQ(t.get("/api/admin/users", after["accessToken"]).status, 200);
    // A device trusted after the promotion does carry the second step over: the session it opens
    // reaches the administration without another code.
    const auto trusted = throughDevice(after["trustedDeviceToken"]);
    ASSERT_TRUE(trusted.contains("accessToken")) << trusted;
    EXPECT_EQ(t.get("/api/admin/users", trusted["accessToken"]).status, 200);
}

// Deleting one's own account is one more way to stop being an administrator; the last one stays.
TEST_F(AdminTest, TheLastAdministratorCannotDeleteTheAccount) {
    // The account that leaves is always the one behind p.admin; the password and the confirmation
    // are both sent.
    const auto leave = [&] {
        return t.post("/api/auth/account/delete", {{"password", TestServer::password}, {"confirm", true}},
                      p.admin);
    };
    // Takes the role from the other administrator, which leaves the caller as the last one.
    const auto others = ok("GET", "/api/admin/users?search=dan@&size=100");
    ok("PUT", "/api/admin/users/" + std::to_string(others["items"][0]["id"].get<int>()) + "/role",
       {{"role", "USER"}});
    const auto refused = leave();
    EXPECT_EQ(refused.status, 409) << refused.raw;
    EXPECT_EQ(refused.body.value("error", ""), "last_admin");
    EXPECT_EQ(refused.body.value("message", ""),
              "Trebuie să rămână cel puțin un administrator. Numește întâi alt administrator.");
    // The refusal changed nothing: the session still works and the role is still there.
    EXPECT_EQ(t.get("/api/auth/me", p.admin).body["role"], "ADMIN");

    // The learner has no authenticator here, yet counts as an administrator who remains, so the
    // deletion now goes through.
    ok("PUT", "/api/admin/users/" + std::to_string(p.learnerId) + "/role", {{"role", "ADMIN"}});
    EXPECT_EQ(leave().status, 200);
    EXPECT_EQ(t.get("/api/auth/me", p.learner).body["role"], "ADMIN");
}

TEST_F(AdminTest, StatisticsAreRecountedForEveryAnsweredQuestion) {
    // Without any answers there is nothing to recount, and that is a success with zero and not an
    // error.
    EXPECT_EQ(ok("POST", "/api/admin/stats/recalculate"), json({{"questions", 0}}));
    // Three answers to two questions: 101 is answered twice, so a count of answers would differ
    // from a count of questions.
    for (const auto& [id, letters] : {std::pair{101, "B"}, {102, "BC"}, {101, "A"}})
        t.post("/api/training/B/answers", {{"questionId", id}, {"selected", letters}}, p.learner);
    const auto exam = t.post("/api/exams", {{"category", "B"}, {"mode", "exercitiu"}}, p.learner).body;
    for (const auto& q : exam["questions"])
        t.post("/api/exams/" + std::to_string(exam["id"].get<int>()) + "/answers",
               {{"questionId", q["question"]["id"]}, {"selected", "A"}}, p.learner);
    // Questions are counted once, whether answered in training, in an exam or in both. The total
    // equals the size of the exam because the exam covers 101 and 102 as well.
    EXPECT_EQ(ok("POST", "/api/admin/stats/recalculate"), json({{"questions", exam["questions"].size()}}));
}

TEST_F(AdminTest, LearnersReportQuestionsAndAdministratorsCloseTheReports) {
    const auto report = [&](std::int64_t id, const std::string& text) {
        return t.post("/api/questions/" + std::to_string(id) + "/reports", {{"text", text}}, p.learner);
    };
    // The letter takes two bytes in UTF-8, so this text has 1000 characters but 2000 bytes. It is
    // accepted, which shows that the limit counts characters; one more letter is refused below.
    std::string longest;
    for (int i = 0; i < 1000; ++i)
        longest += "ă";
    EXPECT_EQ(report(101, longest).status, 201);
    for (const auto& text : {std::string(), std::string("   "), longest + "a"})
        EXPECT_EQ(report(101, text).status, 400) << text.size();
    EXPECT_EQ(report(999, "Nu există").status, 404);
    EXPECT_EQ(t.post("/api/questions/101/reports", {{"text", "Fără cont"}}).status, 401);
    EXPECT_EQ(report(102, "Varianta B e greșită").status, 201);

    // Counts questions with open reports: 101 and 102. The refused reports must not have been
    // stored.
    const auto reported = ok("GET", "/api/admin/questions?reported=true");
    EXPECT_EQ(reported["total"], 2);
    const auto open = ok("GET", "/api/admin/reports?questionId=102");
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0]["text"], "Varianta B e greșită");
    EXPECT_EQ(open[0]["userEmail"], "ana@example.test");
    // The question's own document shows the same open reports as the list filtered by question.
    EXPECT_EQ(question(102)["reports"], open);

    const auto close = "/api/admin/reports/" + std::to_string(open[0]["id"].get<int>()) + "/close";
    ok("POST", close);
    // A closed report is no longer among those that can be closed, so the second attempt finds
    // nothing.
    EXPECT_EQ(send("POST", close).status, 404);
    EXPECT_EQ(question(102)["reports"], json::array());
    EXPECT_EQ(ok("GET", "/api/admin/questions?reported=true")["items"][0]["id"], 101);

    // Two reports were accepted above and these eight make ten, the most allowed within an hour.
    // The refused attempts did not count, and closing a report did not give its place back.
    for (int i = 2; i < 10; ++i)
        EXPECT_EQ(report(103, "Semnalarea " + std::to_string(i)).status, 201);
    const auto tooMany = report(103, "Încă una");
    EXPECT_EQ(tooMany.status, 429);
    EXPECT_EQ(tooMany.body["error"], "too_many_reports");
    // One second past the hour, so the reports sent before no longer count.
    t.clock().advance(3601);
    EXPECT_EQ(report(103, "După o oră").status, 401); // the access token lived less than an hour
    EXPECT_EQ(t.post("/api/questions/103/reports", {{"text", "După o oră"}},
                     t.login("ana@example.test")["accessToken"])
                  .status,
              201);
}

TEST_F(AdminTest, QuestionsAreCreatedSearchedAndFiltered) {
    const auto created = ok("POST", "/api/admin/questions",
                            {{"text", "Ce arată semnul 100%_?"},
                             {"optionA", "a"},
                             {"optionB", "b"},
                             {"optionC", "c"},
                             {"correctAnswers", "CA"},
                             {"categories", {"B", "TR"}},
                             {"tags", json::array()},
                             {"active", false}});
    const auto doc = question(created["id"]);
    // The letters were sent as "CA" and are stored in alphabetical order.
    EXPECT_EQ(doc["question"]["correctAnswers"], "AC");
    EXPECT_EQ(doc["question"]["chapterId"], 10); // unsorted until an administrator places it
    EXPECT_EQ(doc["question"]["version"], 1);
    EXPECT_EQ(doc["categories"], json({"B", "TR"}));

    struct Case {
        std::string query;
        std::int64_t total;
    };
    // In the address %25 stands for a percent sign, so the first search is for the literal text
    // 100%_ and the second for 100%x, which no question contains. A number finds the question with
    // that id. The empty query counts all four: the server's three questions and the new one,
    // inactive as it is.
    for (const auto& c : {Case{"search=100%25_", 1}, Case{"search=100%25x", 0}, Case{"active=false", 1},
                          Case{"category=TR&active=false", 1}, Case{"chapterId=10", 1},
                          Case{"search=" + std::to_string(created["id"].get<int>()), 1}, Case{"", 4}})
        EXPECT_EQ(ok("GET", "/api/admin/questions?size=50&" + c.query)["total"], c.total) << c.query;
    // Pages count from zero. Page 1 with three to a page starts at the fourth question, so it
    // holds one, while the total still covers them all.
    const auto page = ok("GET", "/api/admin/questions?page=1&size=3");
    EXPECT_EQ(page["items"].size(), 1u);
    EXPECT_EQ(page["total"], 4);
}

// A copy of a chapter or tag, however it is spaced or capitalised, is refused; a new name is stored tidied.
TEST_F(AdminTest, ChapterAndTagNamesAreTidiedAndNeverCopied) {
    // Names are compared after the spaces are tidied, no-break spaces and tabs included, and
    // without regard to case, even for letters outside ASCII such as Ă. Codes follow the same rule
    // with an error of their own. Edits are checked like new entries, so chapter 9 cannot take the
    // name or the code of chapter 1.
    const struct {
        const char* method;
        const char* path;
        json body;
        const char* error;
    } copies[] = {
        {"POST", "/api/admin/chapters", {{"name", "De clasificat"}}, "name_taken"},
        {"POST", "/api/admin/chapters", {{"name", "de CLASIFICAT"}}, "name_taken"},
        {"POST", "/api/admin/chapters", {{"name", "De clasificat "}}, "name_taken"},
        {"POST", "/api/admin/chapters", {{"name", "De\u00A0clasificat"}}, "name_taken"},
        {"POST", "/api/admin/chapters", {{"name", " De \t clasificat\u00A0"}}, "name_taken"},
        {"PUT", "/api/admin/chapters/9", chapterBody("diverse", "De clasificat"), "name_taken"},
        {"PUT", "/api/admin/chapters/9", chapterBody("diverse", "INDICATOARE"), "name_taken"},
        {"PUT", "/api/admin/chapters/9", chapterBody("INDICATOARE", "Diverse"), "code_taken"},
        {"POST", "/api/admin/chapters", {{"code", "noua"}, {"name", "Semne\u202Enoi"}}, "invalid_field"},
        // An edit replaces every text: one left out is refused rather than erased.
        {"PUT", "/api/admin/chapters/1", {{"code", "indicatoare"}, {"name", "Semne"}}, "invalid_field"},
        {"POST", "/api/admin/tags", {{"code", "CAPCANA"}, {"name", "Alta"}}, "code_taken"},
        {"POST", "/api/admin/tags", {{"code", "capcana\u00A0"}, {"name", "Alta"}}, "code_taken"},
        {"POST", "/api/admin/tags", {{"code", "alta"}, {"name", "CAPCANĂ"}}, "name_taken"},
    };
    const auto chapters = ok("GET", "/api/admin/chapters");
    const auto tags = ok("GET", "/api/admin/tags");
    for (const auto& c : copies) {
        const auto reply = send(c.method, c.path, c.body);
        EXPECT_EQ(reply.body.value("error", ""), c.error) << c.body << ": " << reply.raw;
        EXPECT_NE(reply.body.value("message", ""), "") << reply.raw;
    }
    // Checked once after all the attempts: a single copy stored or a single name altered would
    // make the lists differ.
    EXPECT_EQ(ok("GET", "/api/admin/chapters"), chapters);
    EXPECT_EQ(ok("GET", "/api/admin/tags"), tags);

    const auto added =
        ok("POST", "/api/admin/chapters", {{"code", " semne-noi "}, {"name", " Semne\u00A0 noi\t"}});
    // The list has grown by one and chapter 10 stays at its end, so the old size minus one is the
    // place of the new chapter: with four chapters before, index 3 of five.
    const auto last = ok("GET", "/api/admin/chapters")[chapters.size() - 1];
    EXPECT_EQ(last["id"], added["id"]);
    EXPECT_EQ(last["name"], "Semne noi");
    EXPECT_EQ(last["code"], "semne-noi");
    // Renaming a chapter to its own name, in other letters, is no copy.
    ok("PUT", "/api/admin/chapters/1", chapterBody("indicatoare", "INDICATOARE"));
}

// The exam rules of a category are sent whole and must make an exam that can be taken.
TEST_F(AdminTest, CategoryRulesAreCheckedWhole) {
    // The numbers fit together: 22 correct answers and 4 wrong ones make up the 26 questions.
    const json valid = {{"name", "Autoturisme"}, {"questionCount", 26}, {"durationMinutes", 30},
                        {"maxWrong", 4},         {"minCorrect", 22},    {"active", true}};
    // Changes one value of a valid body, so a refusal can come from that value alone.
    const auto with = [&](const char* key, const json& value) {
        auto body = valid;
        body[key] = value;
        return body;
    };
    const auto without = [&](const char* key) {
        auto body = valid;
        body.erase(key);
        return body;
    };
    // Some limits depend on other fields: minCorrect may not exceed the 26 questions, and maxWrong
    // must stay below them, since 26 mistakes would let every answer be wrong. The words make sure
    // that the message names the right rule, not just any.
    const struct {
        json body;
        const char* words;
    } refused[] = {
        {{{"name", "B"}}, "lipsește"},
        {without("minCorrect"), "„minCorrect” lipsește"},
        {without("active"), "„active” lipsește"},
        {with("questionCount", 0), "între 1 și 100 de întrebări"},
        {with("questionCount", 1000), "între 1 și 100 de întrebări"},
        {with("durationMinutes", 0), "între 1 și 240 de minute"},
        {with("minCorrect", 1000), "cel mult 26"},
        {with("minCorrect", 0), "cel puțin 1"},
        {with("maxWrong", 26), "mai puține greșeli"},
        {with("maxWrong", -1), "mai puține greșeli"},
        {with("name", "  "), "„name”"},
        {with("active", "da"), "„active”"},
    };
    const auto before = ok("GET", "/api/admin/categories");
    for (const auto& r : refused) {
        const auto reply = send("PUT", "/api/admin/categories/B", r.body);
        EXPECT_EQ(reply.status, 400) << r.body << ": " << reply.raw;
        EXPECT_EQ(reply.body.value("error", ""), "invalid_field") << r.body;
        EXPECT_NE(reply.body.value("message", "").find(r.words), std::string::npos)
            << r.body << ": " << reply.raw;
    }
    // None of the refused bodies may have been saved in part.
    EXPECT_EQ(ok("GET", "/api/admin/categories"), before);

    // Rules still to be verified are null, and then nothing constrains the others.
    ok("PUT", "/api/admin/categories/TR",
       {{"name", "Tractoare"},
        {"questionCount", nullptr},
        {"durationMinutes", nullptr},
        {"maxWrong", 3},
        {"minCorrect", nullptr},
        {"active", false}});
}

TEST_F(AdminTest, WeightsAreCheckedAndASimulationIsAlwaysFull) {
    // The allowed range is 0 to 1000. The first value is a valid number but far too large, the
    // next two lie just outside or below the range, and true must not pass for 1.
    for (const auto& weights : {json{{"1", 1e308}}, json{{"1", 1001}}, json{{"1", -1}}, json{{"1", true}}}) {
        const auto reply = send("PUT", "/api/admin/categories/B/weights", weights);
        EXPECT_EQ(reply.status, 400) << weights << ": " << reply.raw;
        EXPECT_EQ(reply.body.value("error", ""), "invalid_weight") << weights;
        EXPECT_NE(reply.body.value("message", "").find("între 0 și 1000"), std::string::npos) << reply.raw;
    }
    // Nothing was stored, and a category without weights gives an empty object, not null.
    EXPECT_EQ(ok("GET", "/api/admin/categories/B/weights"), json::object());

    // Three questions are all that the server has, one in each of chapters 1, 2 and 9, so a full
    // exam has to draw on every one of them.
    ok("PUT", "/api/admin/categories/B",
       {{"name", "Autoturisme"},
        {"questionCount", 3},
        {"durationMinutes", 30},
        {"maxWrong", 0},
        {"minCorrect", 3},
        {"active", true}});
    // The upper limit itself is accepted. All the weight lies on chapter 1, which has a single
    // question to give.
    ok("PUT", "/api/admin/categories/B/weights", {{"1", 1000}});
    // The weighted chapter gives what it has; the chapters without a weight make up the rest.
    const auto exam = t.post("/api/exams", {{"category", "B"}, {"mode", "simulare"}}, p.learner);
    ASSERT_EQ(exam.status, 201) << exam.raw;
    EXPECT_EQ(exam.body["questions"].size(), 3u) << exam.raw;
}

TEST_F(AdminTest, ReportsRefuseHiddenCharactersAndInactiveQuestions) {
    const auto report = [&](std::int64_t id, const std::string& text) {
        return t.post("/api/questions/" + std::to_string(id) + "/reports", {{"text", text}}, p.learner);
    };
    // The first four texts contain marks that steer the direction of writing, the others control
    // characters. The one with a zero byte needs its length given, or the string would end at that
    // byte.
    for (const auto& text : std::vector<std::string>{
             "a\u202Eb", "a\u2066b", "a\u200Fb", "a\u061Cb", std::string("a\0b", 3), std::string("a\ab"),
             std::string("a\x1b[2Jb"), std::string("a\x7f"), std::string("a\u0085b")}) {
        const auto reply = report(101, text);
        // The text is printed as JSON, so that control characters such as the zero byte appear
        // escaped in the message.
        EXPECT_EQ(reply.status, 400) << json(text) << ": " << reply.raw;
        EXPECT_NE(reply.body.value("message", "").find("caractere nepermise"), std::string::npos)
            << reply.raw;
    }
    EXPECT_EQ(t.count("question_reports"), 0);
    // Line breaks and tabs are control characters too, but ordinary in a report, so they are
    // allowed.
    EXPECT_EQ(report(101, "Rândul 1\r\nRândul 2\tși un tab").status, 201);

    auto body = questionBody(102, "Cine are prioritate?");
    // The helper sets active to true, so it has to be switched off after the call.
    body["active"] = false;
    ok("PUT", "/api/admin/questions/102", body);
    const auto inactive = report(102, "Varianta B e greșită");
    EXPECT_EQ(inactive.status, 409) << inactive.raw;
    EXPECT_EQ(inactive.body.value("error", ""), "question_inactive");
    // Just the report with line breaks was stored; the one on the inactive question was not.
    EXPECT_EQ(t.count("question_reports"), 1);
}

TEST_F(AdminTest, OpenReportsComePageByPage) {
    // Ten reports an hour per learner: three people send twelve.
    int sent = 0;
    for (const auto& token : {p.learner, p.admin, p.halfAdmin})
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(t.post("/api/questions/101/reports", {{"text", "Semnalarea " + std::to_string(++sent)}},
                             token)
                          .status,
                      201);
    // Reads the reports through the API and reduces them to their texts, whose numbers show the
    // order in which they were sent.
    const auto texts = [&](const std::string& query) {
        std::vector<std::string> list;
        for (const auto& r : ok("GET", "/api/admin/reports" + query))
            list.push_back(r["text"]);
        return list;
    };
    EXPECT_EQ(texts("").size(), 12u);
    EXPECT_EQ(texts("?size=5"), (std::vector<std::string>{"Semnalarea 1", "Semnalarea 2", "Semnalarea 3",
                                                          "Semnalarea 4", "Semnalarea 5"}));
    // Pages count from zero and the oldest report comes first. Page 2 of five skips ten reports
    // and holds the remaining two.
    EXPECT_EQ(texts("?page=2&size=5"), (std::vector<std::string>{"Semnalarea 11", "Semnalarea 12"}));
    EXPECT_EQ(texts("?page=1&size=5&questionId=101").front(), "Semnalarea 6");
    // A page past the end is an empty list and not an error.
    EXPECT_EQ(texts("?page=3&size=5"), std::vector<std::string>{});
    // Values out of range or not numeric are refused instead of being replaced by the nearest
    // valid one.
    for (const char* query : {"?size=0", "?size=201", "?page=-1", "?size=x"})
        EXPECT_EQ(send("GET", std::string("/api/admin/reports") + query).status, 400) << query;
}

// Ids are never handed out twice, and each entry keeps the address its author had then, so the log never
// pins one account's actions on another.
TEST_F(AdminTest, LogEntriesStayWithTheirAuthor) {
    // The chapter with the highest id is deleted, which is the case where SQLite would by default
    // give the same id to the next row.
    const auto firstChapter = ok("POST", "/api/admin/chapters", {{"code", "a"}, {"name", "Efemer"}})["id"];
    ok("DELETE", "/api/admin/chapters/" + std::to_string(firstChapter.get<int>()));
    const auto nextChapter = ok("POST", "/api/admin/chapters", {{"code", "b"}, {"name", "Altul"}})["id"];
    EXPECT_NE(nextChapter, firstChapter);

    // The address changes after three entries have been written. The entry made next must show the
    // new one, the earlier entries the old.
    t.server().context().db.write([&](Connection& c) {
        c.prepare("UPDATE users SET email = 'radu.nou@example.test' WHERE id = ?").with(p.adminId).run();
    });
    ok("POST", "/api/admin/tags", {{"code", "noua"}, {"name", "Nouă"}});
    const auto audit = ok("GET", "/api/admin/audit");
    ASSERT_EQ(audit.size(), 4u) << audit;
    EXPECT_EQ(audit[0]["adminEmail"], "radu.nou@example.test");
    EXPECT_EQ(audit[1]["adminEmail"], "radu@example.test");

    // radu, the newest account, leaves while dan stays administrator; the next account gets a new id.
    ASSERT_EQ(
        t.post("/api/auth/account/delete", {{"password", TestServer::password}, {"confirm", true}}, p.admin)
            .status,
        200);
    // The deleted account had the highest id, so a reused id would show up here.
    EXPECT_NE(p.idOf(t.registerUser("nou@example.test")["accessToken"]), p.adminId);

    // The remaining administrator has no authenticator and cannot read the log, so the learner is
    // promoted in the database and then passes the second step.
    t.server().context().db.write([&](Connection& c) {
        c.prepare("UPDATE users SET role = 'ADMIN' WHERE id = ?").with(p.learnerId).run();
    });
    t.server().accounts().enableTotpWithSecret(p.learnerId, People::secret);
    const auto promoted = t.signInWithAuthenticator("ana@example.test", People::secret);
    const auto after = t.get("/api/admin/audit", promoted).body;
    // The four entries from before and the one for the deletion; the changes made directly in the
    // database and the sign-ins add none.
    ASSERT_EQ(after.size(), 5u) << after;
    // The departure is logged; like radu's other entries, it no longer says who he was.
    EXPECT_EQ(after[0]["type"], "admin_account_delete");
    EXPECT_EQ(after[0]["details"], "Un administrator și-a șters contul.");
    // All five entries belong to the deleted account. Their author is reduced to id 0 without an
    // address, but the entries themselves remain.
    for (const auto& entry : after) {
        EXPECT_EQ(entry["adminId"], 0) << entry;
        EXPECT_FALSE(entry.contains("adminEmail")) << entry;
    }
}

// The editor sends the whole question; a field left out is refused, not erased or reset.
TEST_F(AdminTest, AQuestionEditNamesEveryField) {
    const auto before = question(101);
    // One field is missing in each round and the rest of the body would be accepted, so the
    // message has to name exactly that field.
    for (const auto* key : {"explanation", "legalReference", "active", "categories", "tags"}) {
        auto body = questionBody(101, "Ce indică semnul?");
        body.erase(key);
        const auto reply = send("PUT", "/api/admin/questions/101", body);
        EXPECT_EQ(reply.status, 400) << key << ": " << reply.raw;
        EXPECT_NE(reply.body.value("message", "").find(std::string("„") + key + "” lipsește"),
                  std::string::npos)
            << reply.raw;
    }
    // The helper's body would have dropped a category and the tag, so comparing the whole
    // document, version included, shows that nothing was saved.
    EXPECT_EQ(question(101), before);
}

// The path of a refused request is the requester's text: a hidden character keeps it out of the log.
TEST_F(AdminTest, ARefusedPathIsLoggedOnlyWhenPlain) {
    // The path contains a percent-encoded U+202E, a mark that reverses the direction of the text
    // after it. The next path is plain but 300 characters longer than usual, and is kept out of
    // the log as well.
    EXPECT_EQ(t.get("/api/admin/users/%E2%80%AE1", p.learner).status, 403);
    EXPECT_EQ(t.get("/api/admin/users/" + std::string(300, 'x'), p.learner).status, 403);
    const auto log = ok("GET", "/api/admin/audit?limit=2");
    ASSERT_EQ(log.size(), 2u);
    // The refusal is still logged with its method; only the path is replaced by fixed words.
    for (const auto& entry : log)
        EXPECT_EQ(entry["details"], "GET (adresă nevalidă)") << entry;
}

// A question edit names what changed, before and after.
TEST_F(AdminTest, AQuestionEditIsLoggedFieldByField) {
    auto body = questionBody(101, "Ce arată semnul?");
    body["correctAnswers"] = "BA";
    body["active"] = false;
    body["chapterId"] = 2;
    ok("PUT", "/api/admin/questions/101", body);
    // Read again after the first save, so it carries the new version and the stored values. The
    // helper sets active back to true, which is then the one difference, and the second entry
    // lists nothing else.
    body = questionBody(101, "Ce arată semnul?");
    ok("PUT", "/api/admin/questions/101", body);
    const auto audit = ok("GET", "/api/admin/audit");
    ASSERT_EQ(audit.size(), 2u);
    // The entry begins with the version that the save produced. The answers sent as "BA" appear
    // sorted, and the categories and tags are listed because the helper sends only B and no tags.
    // A dash stands for an empty list.
    EXPECT_EQ(audit[1]["details"], "v2: text „Ce indică semnul?” → „Ce arată semnul?”; corect A → AB; "
                                   "capitol Indicatoare → Prioritate; activă da → nu; categorii B, A → B; "
                                   "etichete capcana → —");
    EXPECT_EQ(audit[0]["details"], "v3: activă nu → da");
}

// Reads one number from a query. The statement belongs to the connection and is reset after its
// first row, because in SQLite an unfinished read keeps its transaction open and can block later
// changes.
std::int64_t scalar(Connection& c, const std::string& sql) {
    auto& s = c.prepare(sql);
    EXPECT_TRUE(s.step()) << sql;
    const auto value = s.integer(0);
    s.reset();
    return value;
}

// A database of the previous schema, where ids were reused: its rows and references come through the
// rebuild, and no id that existed or that the log names is handed out again.
TEST(SchemaTest, AnOlderDatabaseKeepsItsRowsAndNeverReusesAnId) {
    // mkdtemp replaces the X letters in place, so it needs a string that can be written to; the
    // result is a new directory for this run.
    std::string pattern = (std::filesystem::temp_directory_path() / "velmora-schema-XXXXXX").string();
    const std::filesystem::path dir = ::mkdtemp(pattern.data());
    const auto file = dir / "velmora.db";
    {
        // The inner block closes this connection before the file is opened again, as a newer
        // program would find it.
        Connection c(file);
        // Stops at version 12, so the rows below are written into the older layout.
        Schema::migrate(c, 12);
        // Leaves gaps on purpose. Chapter 3, tag 2 and user 3 are inserted and deleted again, and
        // the log names chapter 4, tag 3 and user 5, which have no row at all. Ids of both kinds
        // must not come back after the migration.
        c.exec(R"sql(
INSERT INTO categories (code, name, position) VALUES ('B', 'Autoturisme', 1);
INSERT INTO chapters (id, name, position, unsorted) VALUES
    (1, 'Indicatoare', 1, 0), (2, 'De clasificat', 2, 1), (3, 'Șters', 3, 0);
INSERT INTO chapter_categories VALUES (1, 'B'), (2, 'B');
INSERT INTO category_weights VALUES ('B', 1, 1e308), ('B', 2, 5e307);
INSERT INTO tags (id, code, name) VALUES (1, 'capcana', 'Capcană'), (2, 'veche', 'Veche');
INSERT INTO questions (id, chapter_id, text, option_a, option_b, option_c, correct_answers)
    VALUES (101, 1, 'Ce?', 'a', 'b', 'c', 'A');
INSERT INTO question_tags VALUES (101, 1);
INSERT INTO users (id, email, role, created_at) VALUES
    (1, 'ana@example.test', 'USER', 0), (2, 'radu@example.test', 'ADMIN', 0), (3, 'dan@example.test', 'ADMIN', 0);
INSERT INTO sessions (id, user_id, created_at, last_used_at) VALUES (1, 1, 0, 0), (2, 2, 0, 0), (3, 3, 0, 0);
INSERT INTO admin_audit (admin_id, type, target_id, details, created_at) VALUES
    (2, 'admin_chapter_delete', '4', 'Efemer', 1), (2, 'admin_tag_delete', '3', 'alta', 2),
    (3, 'admin_user_role', '5', 'x', 3);
DELETE FROM chapters WHERE id = 3;
DELETE FROM tags WHERE id = 2;
DELETE FROM users WHERE id = 3;
)sql");
    }
    Connection c(file);
    Schema::migrate(c);
    EXPECT_FALSE(c.prepare("PRAGMA foreign_key_check").step());
    c.resetAll();
    // A table rebuild may have to switch the enforcement of references off; it must be on again
    // afterwards.
    EXPECT_EQ(scalar(c, "PRAGMA foreign_keys"), 1);
    // The counts are what remained after the deletions: the third session went with user 3, while
    // that user's log entry stayed, which makes three.
    for (const auto& [table, rows] : {std::pair{"users", 2},
                                      {"sessions", 2},
                                      {"chapters", 2},
                                      {"tags", 1},
                                      {"chapter_categories", 2},
                                      {"question_tags", 1},
                                      {"admin_audit", 3}})
        EXPECT_EQ(scalar(c, std::string("SELECT count(*) FROM ") + table), rows) << table;
    // Weights above the limit are scaled down together, so their proportion survives: 1e308
    // becomes 1000 and 5e307, half of it, becomes 500.
    EXPECT_EQ(scalar(c, "SELECT round(weight) FROM category_weights WHERE chapter_id = 1"), 1000);
    EXPECT_EQ(scalar(c, "SELECT round(weight) FROM category_weights WHERE chapter_id = 2"), 500);
    // Entries get the address of their author if the account still exists. User 3 was deleted
    // before the migration, so that entry has none.
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM admin_audit WHERE admin_email = 'radu@example.test'"), 2);
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM admin_audit WHERE admin_email IS NULL"), 1);

    // The references still hold: deleting an account takes its sessions, and one unsorted chapter only.
    c.exec("DELETE FROM users WHERE id = 1");
    EXPECT_EQ(scalar(c, "SELECT count(*) FROM sessions"), 1);
    // A second chapter marked as unsorted is refused by the database itself, not just by the API.
    EXPECT_THROW(c.exec("INSERT INTO chapters (name, position, unsorted) VALUES ('Copie', 9, 1)"),
                 DatabaseError);
    EXPECT_THROW(c.exec("INSERT INTO sessions (user_id, created_at, last_used_at) VALUES (99, 0, 0)"),
                 DatabaseError);

    c.exec("INSERT INTO users (email, created_at) VALUES ('nou@example.test', 0)");
    EXPECT_EQ(c.lastInsertId(), 6); // past user 3, deleted, and user 5, named in the log
    c.exec("INSERT INTO chapters (name, position) VALUES ('Nou', 4)");
    // Chapter 3 was deleted and the log names chapter 4, so 5 is the first id that was never used.
    EXPECT_EQ(c.lastInsertId(), 5);
    c.exec("INSERT INTO tags (code, name) VALUES ('noua', 'Nouă')");
    // Tag 2 was deleted and the log names tag 3, so the next one is 4.
    EXPECT_EQ(c.lastInsertId(), 4);
    // The connection still has the file open at this point, which POSIX systems allow when a file
    // is removed.
    std::filesystem::remove_all(dir);
}

} // namespace
