#include "test_server.h"

#include <gtest/gtest.h>

using namespace velmora;
using namespace velmora::testing;
using nlohmann::json;

namespace {

class VideoTest : public ::testing::Test {
protected:
    VideoTest() { token = t.registerUser("ana@example.test")["accessToken"]; }

    TestServer t;
    std::string token;
};

const json question101 = json::parse(R"({"id": 101, "text": "Ce indică semnul?", "imageUrl": "/img/semn.png",
    "options": {"A": "Oprire", "B": "Cedează", "C": "Interzis"}})");
const json solution101 = json::parse(R"({"correctAnswers": "A", "explanation": "Semnul STOP cere oprirea.",
    "legalReference": "OUG 195/2002", "video": ["https://www.youtube.com/watch?v=abcdefghijk"]})");

TEST_F(VideoTest, ChaptersQuestionsAndExplanationsOfQuestionsWithVideo) {
    EXPECT_EQ(t.get("/api/video/B/chapters", token).body,
              json::parse(R"([{"id": 1, "name": "Indicatoare", "count": 1}])"));
    json explained = {{"question", question101}};
    explained.update(solution101);
    EXPECT_EQ(t.get("/api/video/B/learn?chapterId=1", token).body, json::array({explained}));
    EXPECT_EQ(t.get("/api/video/B/questions?chapterId=1", token).body, json::array({question101}));
    // A chapter of the category without videos has an empty set.
    EXPECT_EQ(t.get("/api/video/B/questions?chapterId=2", token).body, json::array());
    EXPECT_EQ(t.get("/api/video/TR/chapters", token).body, json::array());

    struct Case {
        std::string path;
        int status;
    };
    for (const auto& [path, status] : std::vector<Case>{{"/api/video/B/learn", 400},
                                                        {"/api/video/B/questions?chapterId=x", 400},
                                                        {"/api/video/B/learn?chapterId=99", 404},
                                                        {"/api/video/A/questions?chapterId=2", 404},
                                                        {"/api/video/Z/chapters", 404}})
        EXPECT_EQ(t.get(path, token).status, status) << path;
    EXPECT_EQ(t.get("/api/video/B/chapters").status, 401);
}

TEST_F(VideoTest, AnswersAreJudgedWithTheVideoAndCountForProgress) {
    const auto answer = [&](std::int64_t question, const std::string& letters) {
        return t.post("/api/video/B/answers", {{"questionId", question}, {"selected", letters}}, token);
    };
    auto reply = answer(101, "B");
    ASSERT_EQ(reply.status, 200) << reply.raw;
    json expected = solution101;
    expected.update(json{{"correct", false}, {"learned", false}});
    EXPECT_EQ(reply.body, expected);
    answer(101, "A");
    // Opening the set again serves the question anew.
    ASSERT_EQ(t.get("/api/video/B/questions?chapterId=1", token).status, 200);
    EXPECT_EQ(answer(101, "A").body["learned"], true);
    const auto p = t.get("/api/me/progress/B", token).body;
    EXPECT_EQ(p["seen"], 1);
    EXPECT_EQ(p["learned"], 1);

    EXPECT_EQ(answer(102, "BC").status, 404); // no video
    EXPECT_EQ(answer(101, "D").status, 400);
    EXPECT_EQ(t.post("/api/video/B/answers", {{"questionId", 101}, {"selected", "A"}}).status, 401);
}

} // namespace
