#include "test_server.h"

#include <gtest/gtest.h>
#include <map>

using namespace velmora;
using namespace velmora::testing;
using nlohmann::json;

namespace {

class LearningTest : public ::testing::Test {
protected:
    LearningTest() { token = t.registerUser("ana@example.test")["accessToken"]; }

    json next(const std::string& query = "") {
        const auto reply = t.get("/api/learning/B/next" + query, token);
        EXPECT_EQ(reply.status, 200) << reply.raw;
        return reply.body;
    }
    json learn(std::int64_t question, const std::string& letters) {
        const auto reply =
            t.post("/api/learning/B/answers", {{"questionId", question}, {"selected", letters}}, token);
        EXPECT_EQ(reply.status, 200) << reply.raw;
        return reply.body;
    }
    // Asks for the next training question of the scope and answers it right or wrong.
    json train(std::optional<std::int64_t> domain, bool right) {
        const auto served =
            t.get("/api/training/B/next" + (domain ? "?domainId=" + std::to_string(*domain) : std::string()),
                  token);
        EXPECT_EQ(served.status, 200) << served.raw;
        const auto id = served.body["question"]["id"].get<std::int64_t>();
        json body = {{"questionId", id}, {"selected", (right ? rightAnswer : wrongAnswer).at(id)}};
        if (domain)
            body["domainId"] = *domain;
        const auto reply = t.post("/api/training/B/answers", body, token);
        EXPECT_EQ(reply.status, 200) << reply.raw;
        return reply.body;
    }

    const std::map<std::int64_t, std::string> rightAnswer = {{101, "A"}, {102, "BC"}, {103, "B"}};
    const std::map<std::int64_t, std::string> wrongAnswer = {{101, "B"}, {102, "A"}, {103, "A"}};

    TestServer t;
    std::string token;
};

TEST_F(LearningTest, WrongAnswersComeBackUntilLearned) {
    auto step = next();
    EXPECT_EQ(step["totalQuestions"], 3);
    EXPECT_EQ(step["remainingNotLearned"], 3);
    EXPECT_EQ(step["question"]["id"], 101);
    EXPECT_EQ(learn(101, "B"), json({{"correct", false},
                                     {"correctAnswers", "A"},
                                     {"explanation", "Semnul STOP cere oprirea."},
                                     {"legalReference", "OUG 195/2002"},
                                     {"video", {"https://www.youtube.com/watch?v=abcdefghijk"}},
                                     {"learned", false},
                                     {"finished", false}}));
    EXPECT_EQ(next()["question"]["id"], 102); // the wrong one waits a little
    learn(102, "BC");
    EXPECT_EQ(next()["question"]["id"], 103);
    learn(103, "B");
    EXPECT_EQ(next()["question"]["id"], 101); // and comes back
    EXPECT_FALSE(learn(101, "A")["learned"]);
    EXPECT_EQ(next()["question"]["id"], 101);
    EXPECT_TRUE(learn(101, "A")["learned"]);
    EXPECT_EQ(next()["remainingNotLearned"], 2);
}

TEST_F(LearningTest, ChapterScopeEndsWhenEverythingIsLearned) {
    EXPECT_EQ(next("?chapterId=2")["question"]["id"], 102);
    learn(102, "BC");
    EXPECT_EQ(next("?chapterId=2")["question"]["id"], 102); // the only one left comes back at once
    learn(102, "BC");
    const auto done = next("?chapterId=2");
    EXPECT_EQ(done["totalQuestions"], 1);
    EXPECT_EQ(done["remainingNotLearned"], 0);
    EXPECT_TRUE(done["question"].is_null());
}

TEST_F(LearningTest, RefusesWhatIsOutsideTheCategory) {
    struct Case {
        std::string method, path;
        json body;
        int status;
    };
    const Case cases[] = {
        {"GET", "/api/learning/Z/next", nullptr, 404},
        {"GET", "/api/learning/B/next?chapterId=doi", nullptr, 400},
        {"POST", "/api/learning/A/answers", {{"questionId", 102}, {"selected", "A"}}, 404},
        {"POST", "/api/learning/B/answers", {{"questionId", 102}, {"selected", "X"}}, 400},
        {"GET", "/api/training/B/next?domainId=99", nullptr, 404},
        {"POST", "/api/training/B/answers", {{"questionId", 103}, {"selected", "A"}, {"domainId", 1}}, 404},
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.send(c.method, c.path, c.body.is_null() ? "" : c.body.dump(), token).status, c.status)
            << c.method << " " << c.path;
    EXPECT_EQ(t.get("/api/learning/B/next").status, 401);
    EXPECT_EQ(t.get("/api/training/B/next").status, 401);
}

TEST_F(LearningTest, TrainingScoresTheLastWindowFromTheTenthAnswer) {
    const auto first = t.get("/api/training/B/next?domainId=2", token).body;
    EXPECT_EQ(first["minAnswers"], 10);
    EXPECT_EQ(first["window"], 26);
    EXPECT_EQ(first["question"]["id"], 103); // the only question of that domain in B
    EXPECT_EQ(first["stat"], json({{"answeredTotal", 0}, {"windowAnswered", 0}, {"windowCorrect", 0}}));

    struct Expected {
        int after;
        std::optional<int> pct;
        const char* color;
    };
    // Four wrong answers, then only correct ones.
    const Expected table[] = {{9, std::nullopt, nullptr}, {10, 60, "galben"}, {12, 66, "galben"},
                              {27, 88, "galben"},         {29, 96, "verde"},  {30, 100, "verde"}};
    int given = 0;
    for (const auto& e : table) {
        json stat;
        for (; given < e.after; ++given) {
            const auto reply = train(2, given >= 4);
            EXPECT_FALSE(reply["learned"]);
            stat = reply["stat"];
        }
        EXPECT_EQ(stat["answeredTotal"], e.after);
        EXPECT_EQ(stat["windowAnswered"], std::min(e.after, 26));
        EXPECT_EQ(stat.contains("pct"), e.pct.has_value()) << e.after;
        if (e.pct) {
            EXPECT_EQ(stat["pct"], *e.pct) << e.after;
            EXPECT_EQ(stat["color"], e.color) << e.after;
        }
    }
    // All domains keep their own score.
    json all;
    for (int i = 0; i < 10; ++i)
        all = train(std::nullopt, false)["stat"];
    EXPECT_EQ(all["pct"], 0);
    EXPECT_EQ(all["color"], "rosu");
    EXPECT_EQ(t.get("/api/training/B/next?domainId=2", token).body["stat"]["answeredTotal"], 30);
}

TEST_F(LearningTest, TrainingOverviewSummarisesTheThreeSteps) {
    const auto fresh = t.get("/api/me/training/B", token).body;
    EXPECT_EQ(fresh["minAnswers"], 10);
    EXPECT_EQ(fresh["window"], 26);
    EXPECT_EQ(fresh["minSimulations"], 3);
    EXPECT_EQ(fresh["domainsSummary"], json({{"domains", 2}, {"green", 0}, {"answered", 0}, {"correct", 0}}));
    EXPECT_EQ(fresh["allDomains"], json({{"answeredTotal", 0}, {"windowAnswered", 0}, {"windowCorrect", 0}}));
    EXPECT_EQ(fresh["simulations"], json({{"done", 0}, {"passed", 0}}));
    EXPECT_EQ(fresh["domains"], json::parse(R"([
        {"id": 1, "name": "Reguli de circulație", "questionCount": 2,
         "chapters": [{"name": "Indicatoare"}, {"name": "Prioritate"}], "stat": null},
        {"id": 2, "name": "Diverse", "questionCount": 1, "chapters": [{"name": "Diverse"}], "stat": null}])"));

    for (int i = 0; i < 10; ++i)
        train(1, true);
    for (int i = 0; i < 3; ++i) {
        const auto exam = t.post("/api/exams", {{"category", "B"}, {"mode", "simulare"}}, token).body;
        t.post("/api/exams/" + std::to_string(exam["id"].get<std::int64_t>()) + "/finish", json::object(),
               token);
        const auto simulations = t.get("/api/me/training/B", token).body["simulations"];
        EXPECT_EQ(simulations["done"], i + 1);
        EXPECT_EQ(simulations.contains("pct"), i == 2); // from the third simulation
    }
    const auto after = t.get("/api/me/training/B", token).body;
    EXPECT_EQ(after["domainsSummary"], json({{"domains", 2},
                                             {"green", 1},
                                             {"answered", 10},
                                             {"correct", 10},
                                             {"pct", 100},
                                             {"color", "verde"}}));
    EXPECT_EQ(after["domains"][0]["stat"]["pct"], 100);
    EXPECT_TRUE(after["domains"][1]["stat"].is_null());
    EXPECT_EQ(after["simulations"], json({{"done", 3}, {"passed", 3}, {"pct", 100}, {"color", "verde"}}));
    EXPECT_EQ(t.get("/api/me/training/Z", token).status, 404);
}

// Where an answer kind's question is served, where it is answered, and the table that records it.
struct AnswerKind {
    const char* name;
    const char* serve;
    const char* answers;
    json body;
    const char* table;
};

void PrintTo(const AnswerKind& kind, std::ostream* os) {
    *os << kind.name;
}

class ResentAnswerTest : public LearningTest, public ::testing::WithParamInterface<AnswerKind> {};

// A client may send a POST again when its connection dropped before the reply arrived.
TEST_P(ResentAnswerTest, RepeatedPostGetsTheFirstReplyAndCountsOnceUntilTheQuestionIsServedAgain) {
    const auto& kind = GetParam();
    ASSERT_EQ(t.get(kind.serve, token).status, 200);
    const auto first = t.post(kind.answers, kind.body, token);
    ASSERT_EQ(first.status, 200) << first.raw;
    const auto again = t.post(kind.answers, kind.body, token);
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(t.count(kind.table), 1);

    ASSERT_EQ(t.get(kind.serve, token).status, 200);
    const auto later = t.post(kind.answers, kind.body, token);
    EXPECT_EQ(later.status, 200);
    EXPECT_NE(later.body, first.body); // learned now, or one more answer in the score
    EXPECT_EQ(t.count(kind.table), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ResentAnswerTest,
    ::testing::Values(AnswerKind{"Learning", "/api/learning/B/next?chapterId=1", "/api/learning/B/answers",
                                 json{{"questionId", 101}, {"selected", "A"}}, "answers"},
                      AnswerKind{"Video", "/api/video/B/questions?chapterId=1", "/api/video/B/answers",
                                 json{{"questionId", 101}, {"selected", "A"}}, "answers"},
                      AnswerKind{"Training", "/api/training/B/next?domainId=2", "/api/training/B/answers",
                                 json{{"questionId", 103}, {"selected", "B"}, {"domainId", 2}},
                                 "training_answers"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
