#include "progress/daily_plan.h"
#include "store/schema.h"
#include "test_server.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>

using namespace velmora;
using namespace velmora::testing;
using nlohmann::json;

namespace {

constexpr std::int64_t day = 24 * 3600;

class ProgressTest : public ::testing::Test {
protected:
    ProgressTest() { token = t.registerUser("ana@example.test")["accessToken"]; }

    // Has the question served by the learning queue of its chapter, then answers it.
    void learn(std::int64_t question, const std::string& letters) {
        const auto chapter = std::to_string(chapterOf.at(question));
        EXPECT_EQ(t.get("/api/learning/B/next?chapterId=" + chapter, token).body["question"]["id"], question);
        EXPECT_EQ(t.post("/api/learning/B/answers", {{"questionId", question}, {"selected", letters}}, token)
                      .status,
                  200);
    }
    // Answers right the question that training over all domains serves next.
    void train() {
        const auto id = t.get("/api/training/B/next", token).body["question"]["id"].get<std::int64_t>();
        EXPECT_EQ(
            t.post("/api/training/B/answers", {{"questionId", id}, {"selected", rightAnswer.at(id)}}, token)
                .status,
            200);
    }
    Reply putGoals(const json& body) { return t.send("PUT", "/api/me/goals/B", body.dump(), token); }
    json progress(const std::string& category = "B") {
        const auto reply = t.get("/api/me/progress/" + category, token);
        EXPECT_EQ(reply.status, 200) << reply.raw;
        return reply.body;
    }
    void nextDays(int days) {
        t.clock().advance(days * day);
        token = t.login("ana@example.test")["accessToken"];
    }
    // A whole simulation of the three B questions, answered right or wrong.
    json simulation(bool right, int seconds = 0) {
        const auto exam = t.post("/api/exams", {{"category", "B"}, {"mode", "simulare"}}, token).body;
        t.clock().advance(seconds);
        const std::string path = "/api/exams/" + std::to_string(exam["id"].get<std::int64_t>()) + "/answers";
        for (const auto& q : exam["questions"]) {
            const auto id = q["question"]["id"].get<std::int64_t>();
            const std::string letters = right ? rightAnswer.at(id) : wrongAnswer.at(id);
            EXPECT_EQ(t.post(path, {{"questionId", id}, {"selected", letters}}, token).status, 200);
        }
        return exam;
    }
    void setWeights(const std::map<std::int64_t, double>& weights) {
        t.server().context().db.write([&](Connection& c) {
            for (const auto& [chapter, weight] : weights)
                c.prepare(
                     "INSERT INTO category_weights (category_code, chapter_id, weight) VALUES ('B', ?, ?)")
                    .with(chapter, weight)
                    .run();
        });
    }

    const std::map<std::int64_t, std::int64_t> chapterOf = {{101, 1}, {102, 2}, {103, 9}};
    const std::map<std::int64_t, std::string> rightAnswer = {{101, "A"}, {102, "BC"}, {103, "B"}};
    const std::map<std::int64_t, std::string> wrongAnswer = {{101, "B"}, {102, "A"}, {103, "A"}};

    TestServer t;
    std::string token;
};

TEST_F(ProgressTest, HistoryCountsEachUtcDayOfTheLastDays) {
    learn(101, "A");
    learn(102, "A");
    EXPECT_EQ(t.post("/api/training/B/answers", {{"questionId", 103}, {"selected", "B"}}, token).status, 200);
    t.clock().advance(day);
    token = t.login("ana@example.test")["accessToken"];
    learn(101, "A");
    EXPECT_EQ(t.get("/api/me/progress/B/history?days=30", token).body, json::parse(R"([
        {"date": "2025-06-15", "answered": 3, "correct": 2},
        {"date": "2025-06-16", "answered": 1, "correct": 1}])"));
    EXPECT_EQ(t.get("/api/me/progress/B/history?days=1", token).body.size(), 1u);
    EXPECT_EQ(t.get("/api/me/progress/A/history?days=30", token).body, json::array());
    t.clock().advance(30 * day);
    token = t.login("ana@example.test")["accessToken"];
    EXPECT_EQ(t.get("/api/me/progress/B/history?days=30", token).body, json::array());
    for (const char* days : {"0", "400", "x"})
        EXPECT_EQ(t.get(std::string("/api/me/progress/B/history?days=") + days, token).status, 400) << days;
}

TEST_F(ProgressTest, GoalsAreSavedPerUserAndCategory) {
    EXPECT_EQ(t.get("/api/me/goals/B", token).body, json({{"examDate", nullptr}, {"dailyReminder", false}}));
    const json goals = {{"examDate", "2025-07-30"}, {"dailyReminder", true}};
    EXPECT_EQ(putGoals(goals).status, 200);
    EXPECT_EQ(t.get("/api/me/goals/B", token).body, goals);
    EXPECT_EQ(t.get("/api/me/goals/A", token).body["examDate"], nullptr);

    for (const json& date : {json("2025-02-30"), json("2025-7-30"), json("mâine"), json(20250730)}) {
        const auto refused = putGoals({{"examDate", date}, {"dailyReminder", false}});
        EXPECT_EQ(refused.status, 400) << date;
    }
    EXPECT_EQ(t.get("/api/me/goals/B", token).body, goals);
    EXPECT_EQ(putGoals({{"examDate", nullptr}, {"dailyReminder", true}}).status, 200);
    EXPECT_EQ(t.get("/api/me/goals/B", token).body, json({{"examDate", nullptr}, {"dailyReminder", true}}));

    const std::string other = t.registerUser("ion@example.test")["accessToken"];
    EXPECT_EQ(t.get("/api/me/goals/B", other).body["dailyReminder"], false);
    EXPECT_EQ(t.get("/api/me/goals/Z", token).status, 404);
    EXPECT_EQ(t.get("/api/me/goals/B").status, 401);
}

TEST_F(ProgressTest, RecordOfANewUser) {
    EXPECT_EQ(progress(), json::parse(R"({
        "readinessPct": 0, "seenPct": 0, "learnedPct": 0, "seen": 0, "learned": 0, "totalQuestions": 3,
        "state": {"label": "Început", "missing": [
            "Nivelul de pregătire trebuie să ajungă la 90% (acum 0%).",
            "Mai ai 3 capitole sub 70% învățat.",
            "Mai ai de dat 10 simulări admise la rând, cu cel mult jumătate din greșelile permise."]},
        "chapters": [], "lastSimulations": [],
        "recommendations": [
            {"mode": "noi", "message": "Mai ai 3 întrebări nevăzute."},
            {"mode": "zilnic", "message": "Testul zilei amestecă tot ce ai de lucrat azi."}],
        "today": {"planTarget": 20, "answered": 0, "simulationRequired": false, "planDone": false,
                  "simulations": 0},
        "streakDays": 0})"));
    // Without exam rules no simulation can be passed, and the state says so.
    EXPECT_EQ(progress("TR")["state"]["missing"].back(),
              "Categoria nu are încă regulile examenului, așa că simulările nu pot fi admise.");
    EXPECT_EQ(t.get("/api/me/progress/Z", token).status, 404);
    EXPECT_EQ(t.get("/api/me/progress/B").status, 401);
}

TEST_F(ProgressTest, FiguresFollowAnswersChaptersAndWeights) {
    learn(101, "A");
    learn(101, "A");
    learn(102, "A");
    auto p = progress();
    EXPECT_EQ(p["readinessPct"], 33.3);
    EXPECT_EQ(p["seenPct"], 66.7);
    EXPECT_EQ(p["learnedPct"], 33.3);
    EXPECT_EQ(p["correctnessPct"], 66.7);
    EXPECT_EQ(p["correctness7dPct"], 66.7);
    EXPECT_EQ(p["state"]["label"], "În lucru");
    EXPECT_EQ(p["state"]["missing"][1], "Mai ai 2 capitole sub 70% învățat.");
    // Weakest first: nothing learned and nothing seen, nothing learned, all learned.
    EXPECT_EQ(p["chapters"], json::parse(R"([
        {"chapterId": 9, "name": "Diverse", "totalQuestions": 1, "seen": 0, "learned": 0, "wrong": 0,
         "learnedPct": 0, "seenPct": 0},
        {"chapterId": 2, "name": "Prioritate", "totalQuestions": 1, "seen": 1, "learned": 0, "wrong": 1,
         "learnedPct": 0, "seenPct": 100, "correctnessPct": 0},
        {"chapterId": 1, "name": "Indicatoare", "totalQuestions": 1, "seen": 1, "learned": 1, "wrong": 0,
         "learnedPct": 100, "seenPct": 100, "correctnessPct": 100}])"));
    EXPECT_EQ(p["recommendations"], json::parse(R"([
        {"mode": "greseli", "message": "Ai 1 întrebare greșită de reparat."},
        {"mode": "noi", "message": "Mai ai 1 întrebare nevăzută."},
        {"mode": "zilnic", "message": "Testul zilei amestecă tot ce ai de lucrat azi."}])"));

    // Chapter weights: 3 × 100 % and 1 × 0 % over 4; an unweighted chapter does not count.
    setWeights({{1, 3}, {2, 1}});
    p = progress();
    EXPECT_EQ(p["readinessPct"], 75);
    EXPECT_EQ(p["state"]["label"], "Aproape gata");
    EXPECT_EQ(p["learnedPct"], 33.3);

    nextDays(1);
    EXPECT_EQ(progress()["recommendations"][2],
              json({{"mode", "repetare"}, {"message", "1 întrebare a venit la rând pentru repetare."}}));
    nextDays(7);
    p = progress();
    EXPECT_FALSE(p.contains("correctness7dPct"));
    EXPECT_EQ(p["correctnessPct"], 66.7);
    EXPECT_EQ(p["learned"], 1);
    nextDays(23); // the last correct answer is now more than 30 days old
    EXPECT_EQ(progress()["learned"], 0);
}

// A training answer is an answer like any other: the question is seen, and no longer new to any test.
TEST_F(ProgressTest, ATrainingAnswerCountsOnceEverywhere) {
    for (const char* letters : {"A", "C"})
        EXPECT_EQ(
            t.post("/api/training/B/answers", {{"questionId", 103}, {"selected", letters}}, token).status,
            200);
    const auto p = progress();
    EXPECT_EQ(p["seen"], 1);
    EXPECT_EQ(p["seenPct"], 33.3);
    EXPECT_EQ(p["learned"], 0);
    EXPECT_EQ(p["chapters"].back(), json::parse(R"({"chapterId": 9, "name": "Diverse", "totalQuestions": 1,
        "seen": 1, "learned": 0, "wrong": 2, "learnedPct": 0, "seenPct": 100, "correctnessPct": 0})"));
    EXPECT_EQ(p["recommendations"][0], json({{"mode", "noi"}, {"message", "Mai ai 2 întrebări nevăzute."}}));
    const auto fresh = t.post("/api/exams", {{"category", "B"}, {"mode", "noi"}}, token);
    ASSERT_EQ(fresh.status, 201) << fresh.raw;
    EXPECT_EQ(fresh.body["questions"].size(), 2u);
    for (const auto& q : fresh.body["questions"])
        EXPECT_NE(q["question"]["id"], 103);
}

// "De clasificat" (10) is where editors put questions they have not placed yet: no learner is offered
// it, nor its questions, unless the learner names the chapter, and it stands in no one's readiness.
TEST_F(ProgressTest, TheUnsortedChapterIsNoChapterToLearn) {
    t.server().context().db.write(
        [](Connection& c) { c.exec("UPDATE questions SET chapter_id = 10 WHERE id IN (101, 103)"); });
    learn(102, "BC");
    learn(102, "BC");
    for (int i = 0; i < 4; ++i)
        train();
    const auto p = progress();
    EXPECT_EQ(p["readinessPct"], 100);
    EXPECT_EQ(p["totalQuestions"], 1);
    EXPECT_EQ(p["state"]["missing"].size(), 1u) << p["state"]; // only the simulations are missing
    const auto exam = t.post("/api/exams", {{"category", "B"}, {"mode", "exercitiu"}}, token).body;
    ASSERT_EQ(exam["questions"].size(), 1u) << exam;
    EXPECT_EQ(exam["questions"][0]["question"]["id"], 102);

    for (const char* path : {"/api/categories/B/chapters", "/api/me/training/B", "/api/me/progress/B",
                             "/api/video/B/chapters", "/api/training/B/next", "/api/learning/B/next"}) {
        const auto reply = t.get(path, token);
        EXPECT_EQ(reply.status, 200) << path;
        EXPECT_EQ(reply.raw.find("De clasificat"), std::string::npos) << path << ": " << reply.raw;
    }
    EXPECT_EQ(t.get("/api/video/B/chapters", token).body, json::array());
    EXPECT_EQ(t.get("/api/learning/B/next?chapterId=10", token).body["totalQuestions"], 2);
}

TEST_F(ProgressTest, ReadyForTheExamAfterTenCleanSimulationsInARow) {
    for (int i = 0; i < 2; ++i)
        simulation(true);
    EXPECT_FALSE(progress().contains("averageSimulationScore"));
    for (int i = 2; i < 9; ++i)
        simulation(true);
    auto p = progress();
    EXPECT_EQ(p["readinessPct"], 100);
    EXPECT_EQ(p["state"], json({{"label", "Aproape gata"},
                                {"missing",
                                 {"Mai ai de dat 1 simulare admisă la rând, cu cel mult jumătate din "
                                  "greșelile permise."}}}));
    const auto last = simulation(true, 90);
    p = progress();
    EXPECT_EQ(p["state"], json({{"label", "Gata de examen"}, {"missing", json::array()}}));
    EXPECT_EQ(p["lastSimulations"].size(), 10u);
    EXPECT_EQ(p["lastSimulations"][0], json({{"id", last["id"]},
                                             {"passed", true},
                                             {"correct", 3},
                                             {"questionCount", 3},
                                             {"finishedAt", "2025-06-15T15:08:10Z"},
                                             {"secondsUsed", 90}}));
    EXPECT_EQ(p["averageSimulationScore"], "3 din 3");

    // Three mistakes still pass (at most 4 allowed) but are more than half the allowance.
    simulation(false);
    p = progress();
    EXPECT_EQ(p["lastSimulations"][0]["passed"], true);
    EXPECT_EQ(p["state"]["missing"].back(),
              "Mai ai de dat 10 simulări admise la rând, cu cel mult jumătate din greșelile permise.");
    EXPECT_EQ(p["averageSimulationScore"], "2,7 din 3");
}

TEST_F(ProgressTest, TodaysPlanStreakAndDaysLeft) {
    EXPECT_EQ(progress()["today"]["planTarget"], DailyPlan::defaultTarget); // the day's first look sets it
    for (int i = 0; i < 6; ++i)
        learn(101 + i % 3, rightAnswer.at(101 + i % 3));
    for (int i = 6; i < 20; ++i)
        train();
    auto today = progress()["today"];
    // Everything is learned now, yet the day's plan stays the one set this morning.
    EXPECT_EQ(today, json({{"planTarget", 20},
                           {"answered", 20},
                           {"simulationRequired", false},
                           {"planDone", true},
                           {"simulations", 0}}));
    EXPECT_EQ(progress()["streakDays"], 1);

    nextDays(1);
    auto p = progress();
    EXPECT_EQ(p["today"]["planTarget"], DailyPlan::minimumTarget);
    EXPECT_EQ(p["today"]["planDone"], false);
    EXPECT_EQ(p["streakDays"], 1);
    EXPECT_FALSE(p.contains("daysLeft"));

    // The exam in three days: a simulation belongs to every day's plan from now on.
    EXPECT_EQ(putGoals({{"examDate", "2025-06-19"}, {"dailyReminder", false}}).status, 200);
    for (int i = 0; i < 10; ++i)
        train();
    p = progress();
    EXPECT_EQ(p["daysLeft"], 3);
    EXPECT_EQ(p["today"]["simulationRequired"], true);
    EXPECT_EQ(p["today"]["planDone"], false);
    simulation(true);
    p = progress();
    EXPECT_EQ(p["today"]["simulations"], 1);
    EXPECT_EQ(p["today"]["planDone"], true);
    EXPECT_EQ(p["streakDays"], 2);

    nextDays(2);
    p = progress();
    EXPECT_EQ(p["streakDays"], 0);
    EXPECT_EQ(p["daysLeft"], 1);
    nextDays(2);
    EXPECT_FALSE(progress().contains("daysLeft")); // the date has passed
}

// Two learners answer in every way that counts toward progress, over several weeks. After every step each
// chapter's seen questions and wrong answers are those the learner gave, whatever the way; and what the
// service answers from its running totals must equal what it answers once the totals are counted afresh,
// as the schema migration that introduced them counts them.
TEST(ProgressTotalsTest, RunningTotalsAgreeWithAFullRecount) {
    TestServer t;
    const std::map<std::int64_t, std::string> right = {{101, "A"}, {102, "BC"}, {103, "B"}};
    const std::map<std::int64_t, std::int64_t> chapterOf = {{101, 1}, {102, 2}, {103, 9}};
    const std::vector<std::string> letters = {"A", "B", "C", "AB", "BC"};
    const std::vector<std::string> modes = {"simulare", "exercitiu", "zilnic", "noi", "capitol"};
    std::mt19937 random(20251216);
    const auto pick = [&](std::size_t n) { return std::size_t(random() % n); };
    const auto guess = [&](std::int64_t id) {
        return pick(3) == 0 ? letters[pick(letters.size())] : right.at(id);
    };

    struct Learner {
        std::string email, access, refresh;
        std::map<std::int64_t, std::set<std::int64_t>> seen; // by chapter
        std::map<std::int64_t, std::int64_t> wrong;          // by chapter
    };
    std::vector<Learner> learners;
    for (const char* email : {"ana@example.test", "ion@example.test"}) {
        const auto tokens = t.registerUser(email);
        learners.push_back({email, tokens["accessToken"], tokens["refreshToken"], {}, {}});
    }
    const auto refreshAll = [&] {
        for (auto& l : learners) {
            const auto tokens = t.post("/api/auth/refresh", {{"refreshToken", l.refresh}}).body;
            l.access = tokens["accessToken"];
            l.refresh = tokens["refreshToken"];
        }
    };
    const auto answered = [&](Learner& l, std::int64_t id, const std::string& letters, const Reply& reply) {
        // A learner may run out of questions to be served or meet an exam that has just ended.
        EXPECT_TRUE(reply.status == 200 || reply.status == 409) << reply.raw;
        if (reply.status != 200)
            return;
        l.seen[chapterOf.at(id)].insert(id);
        l.wrong[chapterOf.at(id)] += letters != right.at(id);
    };
    // The first step after which a chapter's figures differ from the learner's answers.
    std::string disagreement;
    const auto compare = [&](const Learner& l, int step) {
        const auto progress = t.get("/api/me/progress/B", l.access).body;
        for (const auto& chapter : progress["chapters"]) {
            const auto id = chapter["chapterId"].get<std::int64_t>();
            const auto seen = l.seen.count(id) ? std::int64_t(l.seen.at(id).size()) : 0;
            const auto wrong = l.wrong.count(id) ? l.wrong.at(id) : 0;
            if (disagreement.empty() && (chapter["seen"] != seen || chapter["wrong"] != wrong))
                disagreement = "step " + std::to_string(step) + ", " + l.email + ": " + chapter.dump() +
                               ", answered " + std::to_string(seen) + " and wrongly " + std::to_string(wrong);
        }
    };

    int answers = 0;
    for (int step = 0; answers < 300; ++step) {
        // Each learner starts with a training answer, so that a question is first seen in training.
        const bool start = step < int(learners.size());
        auto& learner = learners[start ? std::size_t(step) : pick(learners.size())];
        const auto& token = learner.access;
        switch (start ? 1 : pick(4)) {
        case 0: {
            const auto next =
                t.get("/api/learning/B/next?chapterId=" + std::to_string(1 + pick(2)), token).body;
            if (!next["question"].is_object())
                break;
            const auto id = next["question"]["id"].get<std::int64_t>();
            const auto letters = guess(id);
            answered(learner, id, letters,
                     t.post("/api/learning/B/answers", {{"questionId", id}, {"selected", letters}}, token));
            ++answers;
            break;
        }
        case 1: {
            const auto id = t.get("/api/training/B/next", token).body["question"]["id"].get<std::int64_t>();
            const auto letters = guess(id);
            answered(learner, id, letters,
                     t.post("/api/training/B/answers", {{"questionId", id}, {"selected", letters}}, token));
            ++answers;
            break;
        }
        default: {
            json request = {{"category", "B"}, {"mode", modes[pick(modes.size())]}};
            if (request["mode"] == "capitol")
                request["chapterId"] = 1 + pick(2);
            const auto exam = t.post("/api/exams", request, token);
            if (exam.status != 201)
                break;
            const std::string path = "/api/exams/" + std::to_string(exam.body["id"].get<std::int64_t>());
            for (const auto& q : exam.body["questions"]) {
                if (pick(6) == 0) {
                    t.clock().advance(20 * 60); // now and then the time runs out
                    refreshAll();
                }
                const auto id = q["question"]["id"].get<std::int64_t>();
                if (pick(8) == 0)
                    continue;
                const auto letters = guess(id);
                answered(learner, id, letters,
                         t.post(path + "/answers", {{"questionId", id}, {"selected", letters}}, token));
                ++answers;
            }
            t.post(path + "/finish", json::object(), token);
            const auto late = exam.body["questions"][0]["question"]["id"].get<std::int64_t>();
            if (pick(3) == 0) {
                const auto letters = guess(late);
                answered(
                    learner, late, letters,
                    t.post(path + "/after/answers", {{"questionId", late}, {"selected", letters}}, token));
                ++answers;
            }
        }
        }
        if (pick(10) == 0) {
            t.clock().advance(std::int64_t(1 + pick(40)) * 3600);
            refreshAll();
        }
        compare(learner, step);
    }
    EXPECT_EQ(disagreement, "");

    const auto figures = [&] {
        std::vector<json> all;
        for (const auto& l : learners)
            for (const char* path : {"/api/me/progress/B", "/api/me/progress/B/history?days=366",
                                     "/api/me/progress/A", "/api/me/progress/B/history?days=7"}) {
                const auto reply = t.get(path, l.access);
                EXPECT_EQ(reply.status, 200) << path << reply.raw;
                all.push_back(reply.body);
            }
        return all;
    };
    const auto running = figures();
    ASSERT_GT(running[0]["lastSimulations"].size(), 0u);
    ASSERT_GT(running[1].size(), 3u);

    t.server().context().db.write([](Connection& c) { Schema::recountProgressTotals(c); });
    const auto recounted = figures();
    for (std::size_t i = 0; i < running.size(); ++i)
        EXPECT_EQ(running[i].dump(), recounted[i].dump()) << i;
}

} // namespace
