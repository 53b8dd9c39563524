/*
 * Runs the daily study reminder against a whole test server, with the clock set by hand and the
 * sent mail read back from the outbox files. Users differ in one condition each, so a message to
 * the wrong one shows which condition failed. The outbox is never emptied between steps, so the
 * expected counts add up over the days.
 */
#include "test_server.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

using namespace velmora;
using namespace velmora::testing;
using nlohmann::json;

namespace {

constexpr std::int64_t day = 24 * 3600;
// 2025-06-15 at 17:30 UTC, after the reminder hour.
constexpr std::int64_t evening = 1'750'000'000 - 15 * 3600 - 6 * 60 - 40 + 17 * 3600 + 30 * 60;

class ReminderTest : public ::testing::Test {
protected:
    // Registers a user, sets the goal for category B without an exam date and returns the access
    // token. EXPECT is used because ASSERT cannot return from a function that has a result.
    std::string user(const std::string& email, bool reminder, bool confirmed = true) {
        const std::string token = t.registerUser(email, confirmed)["accessToken"];
        const auto reply = t.send("PUT", "/api/me/goals/B",
                                  json({{"examDate", nullptr}, {"dailyReminder", reminder}}).dump(), token);
        EXPECT_EQ(reply.status, 200) << reply.raw;
        return token;
    }
    // The reminder messages in the outbox for that address.
    std::vector<std::string> reminders(const std::string& email) {
        std::vector<std::string> found;
        for (const auto& file : t.outbox()) {
            std::ifstream in(file);
            std::stringstream text;
            text << in.rdbuf();
            // Both the address and the reminder's own wording must match, so other mail to the
            // same user is not counted.
            if (text.str().find("To: <" + email + ">") != std::string::npos &&
                text.str().find("Azi nu ai terminat") != std::string::npos)
                found.push_back(text.str());
        }
        return found;
    }

    TestServer t;
};

TEST_F(ReminderTest, EveningReminderOnceADayForThoseWhoAskedAndHaveNotDoneThePlan) {
    // Only ana meets every condition: ion will finish the plan, eva did not ask for reminders and
    // dan's address is not confirmed.
    user("ana@example.test", true);
    const auto ion = user("ion@example.test", true);
    user("eva@example.test", false);
    user("dan@example.test", true, false);
    for (int i = 0; i < 20; ++i) { // ion's plan of 20 answers is done, all wrong so none is learned
        const auto question = t.get("/api/learning/B/next", ion).body["question"]["id"];
        ASSERT_EQ(
            t.post("/api/learning/B/answers", {{"questionId", question}, {"selected", "C"}}, ion).status,
            200);
    }

    EXPECT_EQ(t.server().reminders().tick(t.clock().now()), 0); // before the reminder hour
    EXPECT_TRUE(reminders("ana@example.test").empty());

    // The value of evening goes back 15:06:40 to midnight, then adds 17:30. The second tick, a
    // minute later, must add no message.
    t.clock().set(evening);
    t.server().reminders().tick(evening);
    t.server().reminders().tick(evening + 60);
    const auto ana = reminders("ana@example.test");
    // Stops the test here if there is no message, since ana[0] is read next.
    ASSERT_EQ(ana.size(), 1u);
    EXPECT_NE(ana[0].find("Azi nu ai terminat încă planul la categoria B: ai dat 0 din 20 de răspunsuri."),
              std::string::npos)
        << ana[0];
    for (const char* other : {"ion@example.test", "eva@example.test", "dan@example.test"})
        EXPECT_TRUE(reminders(other).empty()) << other;

    // The next day brings a new one; a restart does not repeat the day's.
    t.clock().set(evening + day);
    t.restart();
    t.server().reminders().tick(evening + day);
    // Two for ana is one per day. Ion gets a first one because the 20 answers counted only for the
    // day before.
    EXPECT_EQ(reminders("ana@example.test").size(), 2u);
    EXPECT_EQ(reminders("ion@example.test").size(), 1u);
    EXPECT_EQ(t.server().reminders().tick(evening + day), 0);
}

} // namespace
