#include "test_server.h"

#include <algorithm>
#include <future>
#include <gtest/gtest.h>
#include <latch>
#include <map>

using namespace velmora;
using namespace velmora::testing;
using nlohmann::json;
using namespace std::string_literals;

namespace {

constexpr std::int64_t day = 24 * 3600;

class ExamTest : public ::testing::Test {
protected:
    ExamTest() { token = t.registerUser("ana@example.test")["accessToken"]; }

    Reply start(const std::string& mode, const std::string& category = "B", json extra = json::object()) {
        extra["category"] = category;
        extra["mode"] = mode;
        return t.post("/api/exams", extra, token);
    }
    json startOk(const std::string& mode, const std::string& category = "B", json extra = json::object()) {
        const auto reply = start(mode, category, std::move(extra));
        EXPECT_EQ(reply.status, 201) << reply.raw;
        return reply.body;
    }
    Reply answer(const json& exam, std::int64_t question, const std::string& letters,
                 const std::string& path = "answers") {
        return t.post("/api/exams/" + std::to_string(exam["id"].get<std::int64_t>()) + "/" + path,
                      {{"questionId", question}, {"selected", letters}}, token);
    }
    Reply get(const json& exam) {
        return t.get("/api/exams/" + std::to_string(exam["id"].get<std::int64_t>()), token);
    }
    Reply finish(const json& exam) {
        return t.post("/api/exams/" + std::to_string(exam["id"].get<std::int64_t>()) + "/finish",
                      json::object(), token);
    }
    // Moves the clock and signs in again, since access tokens live 15 minutes.
    void later(std::int64_t seconds) {
        t.clock().advance(seconds);
        token = t.login("ana@example.test")["accessToken"];
    }
    void sql(const std::string& statement) {
        t.server().context().db.write([&](Connection& c) { c.exec(statement); });
    }
    // Adds n questions (ids from `first`, correct answer A) to a chapter and a category.
    void addQuestions(std::int64_t first, int n, std::int64_t chapter, const std::string& category) {
        for (std::int64_t id = first; id < first + n; ++id) {
            const auto q = std::to_string(id);
            sql("INSERT INTO questions (id, chapter_id, text, option_a, option_b, option_c, correct_answers) "
                "VALUES (" +
                q + ", " + std::to_string(chapter) + ", 'Întrebarea " + q + "', 'a', 'b', 'c', 'A')");
            sql("INSERT INTO question_categories VALUES (" + q + ", '" + category + "')");
        }
    }
    static std::vector<std::int64_t> questionIds(const json& exam) {
        std::vector<std::int64_t> ids;
        for (const auto& q : exam["questions"])
            ids.push_back(q["question"]["id"]);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    TestServer t;
    std::string token;
};

TEST_F(ExamTest, EveryModeComposesItsTestWithItsRules) {
    struct Case {
        const char* mode;
        json extra;
        std::vector<std::int64_t> questions;
        bool reveals;
        bool timed;
    };
    const Case cases[] = {
        {"simulare", json::object(), {101, 102, 103}, false, true},
        {"exercitiu", json::object(), {101, 102, 103}, true, true},
        {"invatare", json::object(), {101, 102, 103}, true, false},
        {"capitol", {{"chapterId", 2}}, {102}, true, false},
        {"zilnic", json::object(), {101, 102, 103}, true, false},
        {"noi", json::object(), {101, 102, 103}, true, false},
        {"capcane", json::object(), {101}, true, false}, // nobody has answered yet: the tagged traps
    };
    for (const auto& c : cases) {
        const auto exam = startOk(c.mode, "B", c.extra);
        EXPECT_EQ(exam["mode"], c.mode);
        EXPECT_EQ(questionIds(exam), c.questions) << c.mode;
        EXPECT_EQ(exam["revealsAnswers"], c.reveals) << c.mode;
        EXPECT_EQ(exam.contains("deadlineAt"), c.timed) << c.mode;
        EXPECT_EQ(exam.contains("maxWrong"), c.timed) << c.mode;
    }
    // Nothing answered yet: no mistakes and nothing due.
    for (const char* mode : {"greseli", "repetare"}) {
        const auto reply = start(mode);
        EXPECT_EQ(reply.status, 409) << mode;
        EXPECT_EQ(reply.body["error"], "empty_test");
    }
}

TEST_F(ExamTest, NewExamObjectHasEveryMember) {
    const auto exam = startOk("simulare");
    EXPECT_GT(exam["id"].get<std::int64_t>(), 0);
    EXPECT_EQ(exam["category"], "B");
    EXPECT_EQ(exam["questionCount"], 3);
    EXPECT_EQ(exam["maxWrong"], 4);
    EXPECT_EQ(exam["correctCount"], 0);
    EXPECT_EQ(exam["wrongCount"], 0);
    EXPECT_EQ(exam["answeredCount"], 0);
    EXPECT_FALSE(exam.contains("passed"));
    EXPECT_EQ(exam["startedAt"], "2025-06-15T15:06:40Z");
    EXPECT_EQ(exam["deadlineAt"], "2025-06-15T15:36:40Z");
    EXPECT_EQ(exam["recommendations"], json::array());
    EXPECT_EQ(exam["mistakesByChapter"], json::array());
    for (const auto& q : exam["questions"]) {
        EXPECT_FALSE(q.contains("selected"));
        EXPECT_FALSE(q.contains("correct"));
        EXPECT_FALSE(q.contains("correctAnswers"));
        if (q["question"]["id"] == 101) {
            EXPECT_EQ(q["question"],
                      json({{"id", 101},
                            {"text", "Ce indică semnul?"},
                            {"imageUrl", "/img/semn.png"},
                            {"options", {{"A", "Oprire"}, {"B", "Cedează"}, {"C", "Interzis"}}}}));
        }
    }
}

TEST_F(ExamTest, RefusesUnknownModesChaptersAndCategories) {
    struct Case {
        const char* mode;
        const char* category;
        json extra;
        int status;
        const char* message;
    };
    const Case cases[] = {
        {"turbo", "B", json::object(), 400, "Tipul de test „turbo” nu există."},
        {"capitol", "B", json::object(), 400, "Alege capitolul pentru testul pe capitol."},
        {"capitol", "A", {{"chapterId", 2}}, 404, "Capitolul ales nu există în categoria „A”."},
        {"capitol", "B", {{"chapterId", 77}}, 404, "Capitolul ales nu există în categoria „B”."},
        {"simulare", "Z", json::object(), 404, "Categoria „Z” nu există."},
    };
    for (const auto& c : cases) {
        const auto reply = start(c.mode, c.category, c.extra);
        EXPECT_EQ(reply.status, c.status) << c.mode << " " << c.category;
        EXPECT_EQ(reply.body["message"], c.message);
    }
    EXPECT_EQ(t.post("/api/exams", {{"category", "B"}, {"mode", "simulare"}}).status, 401);
    EXPECT_EQ(t.count("exams"), 0);
}

TEST_F(ExamTest, SimulationFollowsTheChapterWeights) {
    addQuestions(1000, 30, 1, "B");
    addQuestions(2000, 10, 2, "B");
    sql("INSERT INTO category_weights VALUES ('B', 1, 1), ('B', 2, 3)");
    const auto exam = startOk("simulare");
    std::map<std::int64_t, int> perChapter;
    for (auto id : questionIds(exam))
        ++perChapter[id >= 2000 || id == 102 ? 2 : id == 103 ? 9 : 1];
    // Chapter 2 would get 19.5 of 26 but holds 11; chapter 1 takes the rest, chapter 9 has no weight.
    EXPECT_EQ(perChapter, (std::map<std::int64_t, int>{{1, 15}, {2, 11}}));
}

TEST_F(ExamTest, AnswerVerdictRevealsOnlyWhereTheModeDoes) {
    const auto simulation = startOk("simulare");
    EXPECT_EQ(answer(simulation, 102, "BC").body, json({{"correct", true},
                                                        {"finished", false},
                                                        {"learned", false},
                                                        {"correctCount", 1},
                                                        {"wrongCount", 0},
                                                        {"correctAnswers", nullptr},
                                                        {"explanation", nullptr},
                                                        {"legalReference", nullptr},
                                                        {"video", nullptr}}));
    const auto practice = startOk("exercitiu");
    EXPECT_EQ(answer(practice, 101, "B").body,
              json({{"correct", false},
                    {"finished", false},
                    {"learned", false},
                    {"correctCount", 0},
                    {"wrongCount", 1},
                    {"correctAnswers", "A"},
                    {"explanation", "Semnul STOP cere oprirea."},
                    {"legalReference", "OUG 195/2002"},
                    {"video", {"https://www.youtube.com/watch?v=abcdefghijk"}}}));
    const auto running = get(practice).body;
    const auto answered = std::find_if(running["questions"].begin(), running["questions"].end(),
                                       [](const json& q) { return q["question"]["id"] == 101; });
    EXPECT_EQ((*answered)["selected"], "B");
    EXPECT_EQ((*answered)["correct"], false);
    EXPECT_EQ((*answered)["correctAnswers"], "A");
    for (const char* bad : {"", "D", "AA", "ABCA"})
        EXPECT_EQ(answer(practice, 102, bad).status, 400) << bad;
    EXPECT_EQ(answer(practice, 999, "A").status, 404);
}

TEST_F(ExamTest, LastAnswerFinishesAndDecidesThePass) {
    const auto exam = startOk("simulare");
    EXPECT_FALSE(answer(exam, 101, "A").body["finished"]);
    EXPECT_FALSE(answer(exam, 102, "A").body["finished"]);
    const auto last = answer(exam, 103, "B").body;
    EXPECT_TRUE(last["finished"]);
    EXPECT_EQ(last["correctCount"], 2);
    EXPECT_EQ(last["wrongCount"], 1);
    const auto done = get(exam).body;
    EXPECT_EQ(done["passed"], true);
    EXPECT_EQ(done["answeredCount"], 3);
    for (const auto& q : done["questions"]) // every answer revealed at the end
        EXPECT_TRUE(q["correctAnswers"].is_string());
    const auto after = answer(exam, 101, "B");
    EXPECT_EQ(after.status, 409);
}

TEST_F(ExamTest, SimulationEndsOnceItCannotBePassed) {
    sql("UPDATE categories SET max_wrong = 0 WHERE code = 'B'");
    const auto exam = startOk("simulare");
    const auto wrong = answer(exam, 101, "C").body;
    EXPECT_TRUE(wrong["finished"]);
    EXPECT_EQ(get(exam).body["passed"], false);
    const auto refused = answer(exam, 102, "BC");
    EXPECT_EQ(refused.status, 409);
    EXPECT_NE(refused.body["message"].get<std::string>().find("terminat"), std::string::npos);
    // Practice keeps going after mistakes.
    const auto practice = startOk("exercitiu");
    EXPECT_FALSE(answer(practice, 101, "C").body["finished"]);
}

TEST_F(ExamTest, CategoryWithoutKnownRulesHasNoLimitsAndNoVerdict) {
    addQuestions(3000, 3, 9, "TR");
    const auto exam = startOk("simulare", "TR");
    EXPECT_EQ(exam["questionCount"], 3);
    EXPECT_FALSE(exam.contains("maxWrong"));
    EXPECT_FALSE(exam.contains("deadlineAt"));
    for (std::int64_t id : {3000, 3001})
        EXPECT_FALSE(answer(exam, id, "B").body["finished"]);
    EXPECT_TRUE(answer(exam, 3002, "B").body["finished"]);
    EXPECT_FALSE(get(exam).body.contains("passed"));
}

TEST_F(ExamTest, AnswersAfterTheDeadlineAreRefusedWithTheTime) {
    const auto exam = startOk("simulare");
    later(30 * 60);
    EXPECT_EQ(answer(exam, 101, "A").status, 200); // the last second still counts
    later(1);
    const auto late = answer(exam, 102, "BC");
    EXPECT_EQ(late.status, 409);
    EXPECT_NE(late.body["message"].get<std::string>().find("Timpul"), std::string::npos);
    const auto done = get(exam).body;
    EXPECT_EQ(done["answeredCount"], 1);
    EXPECT_EQ(done["passed"], true); // 2 unanswered of at most 4 mistakes
}

TEST_F(ExamTest, RepeatedAnswerReturnsTheFirstVerdictAndADifferentOneIsRefused) {
    const auto exam = startOk("exercitiu");
    const auto first = answer(exam, 102, "BC");
    const auto again = answer(exam, 102, "BC");
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body);
    const auto other = answer(exam, 102, "A");
    EXPECT_EQ(other.status, 409);
    EXPECT_EQ(other.body["error"], "already_answered");
    // The re-send of the answer that ended the exam still gets its verdict.
    answer(exam, 101, "A");
    const auto last = answer(exam, 103, "B");
    EXPECT_TRUE(last.body["finished"]);
    EXPECT_EQ(answer(exam, 103, "B").body, last.body);
    EXPECT_EQ(get(exam).body["correctCount"], 3);
    EXPECT_EQ(t.count("answers"), 3);
}

TEST_F(ExamTest, TwoDifferentAnswersAtTheSameMomentCountOnce) {
    const std::string url = t.server().url();
    for (int round = 0; round < 10; ++round) {
        const auto exam = startOk("exercitiu");
        const auto path = "/api/exams/" + std::to_string(exam["id"].get<std::int64_t>()) + "/answers";
        const auto send = [&](const std::string& letters) {
            httplib::Client client(url);
            client.set_bearer_token_auth(token);
            const auto res = client.Post(path, json({{"questionId", 101}, {"selected", letters}}).dump(),
                                         "application/json");
            return res ? res->status : -1;
        };
        auto a = std::async(std::launch::async, send, "A");
        auto b = std::async(std::launch::async, send, "B");
        std::vector<int> statuses = {a.get(), b.get()};
        std::sort(statuses.begin(), statuses.end());
        EXPECT_EQ(statuses, (std::vector<int>{200, 409}));
        const auto after = get(exam).body;
        EXPECT_EQ(after["answeredCount"], 1);
        EXPECT_EQ(after["correctCount"].get<int>() + after["wrongCount"].get<int>(), 1);
    }
    EXPECT_EQ(t.count("answers"), 10);
}

// Sends the answers (question, letters) to the exam at once, each on its own connection.
std::vector<Reply> sendTogether(const std::string& url, const std::string& token, const json& exam,
                                const std::vector<std::pair<std::int64_t, std::string>>& answers) {
    const auto path = "/api/exams/" + std::to_string(exam["id"].get<std::int64_t>()) + "/answers";
    std::latch ready(std::ptrdiff_t(answers.size()));
    std::vector<std::future<Reply>> sent;
    for (const auto& [question, letters] : answers)
        sent.push_back(std::async(std::launch::async, [&, question, letters] {
            httplib::Client client(url);
            client.set_bearer_token_auth(token);
            ready.arrive_and_wait();
            const auto res = client.Post(path, json({{"questionId", question}, {"selected", letters}}).dump(),
                                         "application/json");
            return res ? Reply{res->status, json::parse(res->body, nullptr, false), res->body}
                       : Reply{-1, {}, {}};
        }));
    std::vector<Reply> replies;
    for (auto& f : sent)
        replies.push_back(f.get());
    return replies;
}

TEST_F(ExamTest, TheSameAnswerSentAtOnceIsStoredOnceAndRepliedAlike) {
    for (int round = 0; round < 10; ++round) {
        const auto exam = startOk("exercitiu");
        const auto replies =
            sendTogether(t.server().url(), token, exam, std::vector(6, std::pair{101L, "B"s}));
        for (const auto& reply : replies) {
            EXPECT_EQ(reply.status, 200) << reply.raw;
            EXPECT_EQ(reply.body, replies[0].body);
        }
        EXPECT_EQ(replies[0].body["wrongCount"], 1);
        EXPECT_EQ(get(exam).body["answeredCount"], 1);
    }
    EXPECT_EQ(t.count("answers"), 10);
}

TEST_F(ExamTest, EveryQuestionAnsweredAtOnceEndsTheExamOnce) {
    for (int round = 0; round < 10; ++round) {
        const auto exam = startOk("simulare");
        const auto replies =
            sendTogether(t.server().url(), token, exam, {{101, "A"}, {102, "BC"}, {103, "C"}});
        // Judged one after another: each reply counts the answers up to its own, and only the last ends it.
        std::vector<std::int64_t> counted;
        int finished = 0;
        for (const auto& reply : replies) {
            ASSERT_EQ(reply.status, 200) << reply.raw;
            counted.push_back(reply.body["correctCount"].get<std::int64_t>() +
                              reply.body["wrongCount"].get<std::int64_t>());
            finished += reply.body["finished"].get<bool>();
        }
        std::sort(counted.begin(), counted.end());
        EXPECT_EQ(counted, (std::vector<std::int64_t>{1, 2, 3}));
        EXPECT_EQ(finished, 1);
        const auto done = get(exam).body;
        EXPECT_EQ(done["correctCount"], 2);
        EXPECT_EQ(done["wrongCount"], 1);
        EXPECT_EQ(done["passed"], true);
    }
    // The running totals count each simulation once.
    const auto finished = t.server().context().db.read([](Connection& c) {
        auto& s = c.prepare("SELECT finished, questions, correct FROM simulation_totals");
        s.step();
        return std::vector<std::int64_t>{s.integer(0), s.integer(1), s.integer(2)};
    });
    EXPECT_EQ(finished, (std::vector<std::int64_t>{10, 30, 20}));
}

TEST_F(ExamTest, AcceptedAnswersSurviveARestart) {
    const auto exam = startOk("simulare");
    answer(exam, 101, "A");
    answer(exam, 102, "C");
    t.restart();
    const auto back = get(exam).body;
    EXPECT_EQ(back["answeredCount"], 2);
    EXPECT_EQ(back["correctCount"], 1);
    EXPECT_EQ(answer(exam, 101, "A").status, 200);
}

TEST_F(ExamTest, AnotherUsersExamIsNotFound) {
    const auto exam = startOk("exercitiu");
    const std::string mine = token;
    token = t.registerUser("ion@example.test")["accessToken"];
    EXPECT_EQ(get(exam).status, 404);
    EXPECT_EQ(answer(exam, 101, "A").status, 404);
    EXPECT_EQ(answer(exam, 101, "A", "after/answers").status, 404);
    EXPECT_EQ(answer(exam, 101, "A", "after/solution").status, 404);
    EXPECT_EQ(finish(exam).status, 404);
    token = mine;
    EXPECT_EQ(get(exam).body["answeredCount"], 0);
}

TEST_F(ExamTest, ResultsListMistakesByChapterAndRecommendations) {
    const auto exam = startOk("simulare");
    answer(exam, 101, "B");
    answer(exam, 102, "A");
    EXPECT_EQ(answer(exam, 101, "A", "after/solution").status, 409); // not while running
    finish(exam);
    const auto done = get(exam).body;
    EXPECT_EQ(done["answeredCount"], 2);
    EXPECT_EQ(done["mistakesByChapter"],
              json::parse(R"([{"chapterId": 1, "chapterName": "Indicatoare", "wrong": 1},
                              {"chapterId": 2, "chapterName": "Prioritate", "wrong": 1}])"));
    const auto& first = done["recommendations"][0];
    EXPECT_EQ(first["mode"], "capitol");
    EXPECT_EQ(first["chapterId"], 1);
    EXPECT_EQ(first["chapterName"], "Indicatoare");
    EXPECT_EQ(first["message"], "Reia capitolul „Indicatoare”: ai greșit 1 întrebare.");
    for (const auto& r : done["recommendations"])
        EXPECT_TRUE(r["mode"].is_string() && r["message"].is_string());
}

// The daily test is offered after a test until one is done: from then on that day's results point
// elsewhere, its own result too; the next day it is offered again.
TEST_F(ExamTest, TheDailyTestIsRecommendedUntilItIsDoneThatDay) {
    const auto finished = [&](const std::string& mode) {
        const auto exam = startOk(mode);
        EXPECT_EQ(finish(exam).status, 200);
        return get(exam).body;
    };
    const auto offers = [](const json& exam, const std::string& mode) {
        const auto& list = exam["recommendations"];
        return std::any_of(list.begin(), list.end(), [&](const json& r) { return r["mode"] == mode; });
    };
    EXPECT_TRUE(offers(finished("exercitiu"), "zilnic"));
    const auto daily = finished("zilnic");
    EXPECT_FALSE(offers(daily, "zilnic"));
    EXPECT_TRUE(offers(daily, "simulare"));
    EXPECT_FALSE(offers(finished("exercitiu"), "zilnic"));
    later(day);
    EXPECT_TRUE(offers(finished("exercitiu"), "zilnic"));
}

TEST_F(ExamTest, LateAnswersCountForProgressButNotForTheExam) {
    const auto exam = startOk("simulare");
    answer(exam, 101, "A");
    finish(exam);
    EXPECT_EQ(answer(exam, 102, "BC", "after/answers").body, json({{"correct", true},
                                                                   {"learned", false},
                                                                   {"correctAnswers", "BC"},
                                                                   {"explanation", "Regula dreptei."},
                                                                   {"legalReference", nullptr},
                                                                   {"video", json::array()}}));
    EXPECT_EQ(answer(exam, 103, "A", "after/solution").body, json({{"correctAnswers", "B"},
                                                                   {"explanation", nullptr},
                                                                   {"legalReference", nullptr},
                                                                   {"video", json::array()}}));
    const auto done = get(exam).body;
    EXPECT_EQ(done["answeredCount"], 1);
    EXPECT_EQ(done["correctCount"], 1);
    // The late answer was the first correct one; one more makes the question learned.
    const auto practice = startOk("exercitiu");
    EXPECT_TRUE(answer(practice, 102, "BC").body["learned"]);
}

TEST_F(ExamTest, ARepeatedLateAnswerCountsOnce) {
    const auto exam = startOk("simulare");
    answer(exam, 101, "A");
    finish(exam);
    const auto first = answer(exam, 102, "BC", "after/answers");
    // The same request again, as a client re-sends it when its connection closed before the reply.
    const auto again = answer(exam, 102, "BC", "after/answers");
    EXPECT_EQ(again.status, 200);
    EXPECT_EQ(again.body, first.body);
    EXPECT_EQ(t.count("answers"), 2);
    // Other letters are another answer.
    const auto other = answer(exam, 102, "A", "after/answers");
    EXPECT_EQ(other.status, 200);
    EXPECT_FALSE(other.body["correct"]);
    EXPECT_EQ(t.count("answers"), 3);
}

TEST_F(ExamTest, MistakesAndRepetitionFollowTheLearnedRule) {
    const auto first = startOk("exercitiu");
    answer(first, 101, "B");
    EXPECT_EQ(questionIds(startOk("greseli")), std::vector<std::int64_t>{101});
    EXPECT_EQ(questionIds(startOk("noi")), (std::vector<std::int64_t>{102, 103}));

    const auto second = startOk("exercitiu");
    EXPECT_FALSE(answer(second, 101, "A").body["learned"]);
    later(3600);
    EXPECT_TRUE(answer(startOk("exercitiu"), 101, "A").body["learned"]);
    EXPECT_EQ(start("greseli").status, 409);  // learned, so no longer a mistake
    EXPECT_EQ(start("repetare").status, 409); // not due before a day

    later(day);
    EXPECT_EQ(questionIds(startOk("repetare")), std::vector<std::int64_t>{101});
    later(30 * day); // no longer learned: out of repetition, and a wrong answer resets it
    EXPECT_EQ(start("repetare").status, 409);
    const auto third = startOk("exercitiu");
    answer(third, 101, "C");
    EXPECT_FALSE(answer(startOk("exercitiu"), 101, "A").body["learned"]);
}

TEST_F(ExamTest, TrapsComeFromWhatMostUsersGetWrong) {
    EXPECT_EQ(questionIds(startOk("capcane")), std::vector<std::int64_t>{101});
    const auto exam = startOk("exercitiu");
    answer(exam, 103, "A");
    answer(exam, 102, "BC");
    // The statistic is recalculated once a day.
    EXPECT_EQ(questionIds(startOk("capcane")), std::vector<std::int64_t>{101});
    later(day);
    const auto traps = startOk("capcane");
    ASSERT_EQ(traps["questions"].size(), 2u);
    EXPECT_EQ(traps["questions"][0]["question"]["id"], 103); // ordered by the share of wrong answers
}

} // namespace
