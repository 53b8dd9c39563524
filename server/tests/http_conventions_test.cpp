/*
 * Checks how the server answers over HTTP: status codes, JSON error bodies, static files, mail
 * output and the handling of malformed requests. Each test starts its own TestServer. Ordinary
 * requests go through its helpers, while tests about framing, header syntax or connection reuse
 * write their bytes through RawConnection. Tests of refused requests often look past the answer as
 * well, at the tables, the outbox or the connection, to see that the request had no further
 * effect.
 */
#include "core/log.h"
#include "raw_connection.h"
#include "test_server.h"

#include <arpa/inet.h>
#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace velmora;
using namespace velmora::testing;
using nlohmann::json;

TEST(HttpConventions, EveryRefusalIsJsonWithACodeAndARomanianMessage) {
    TestServer t;
    struct Case {
        const char* method;
        const char* path;
        std::string body;
        int status;
        const char* error;
    };
    // Brackets are balanced and the JSON is valid, so the request that carries it can only be
    // refused for its depth: 40 arrays inside one object.
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    // The rows separate causes that are easily confused. A known path with the wrong method gives
    // 405, not 404; "[1, 2]" parses but is not an object; and change-password without a token
    // gives 401 although its body is empty of fields too.
    const Case cases[] = {
        {"GET", "/api/nu-exista", "", 404, "not_found"},
        {"DELETE", "/api/categories", "", 405, "method_not_allowed"},
        {"GET", "/api/auth/login", "", 405, "method_not_allowed"},
        {"POST", "/api/auth/login", "{\"email\": ", 400, "invalid_json"},
        {"POST", "/api/auth/login", "[1, 2]", 400, "invalid_json"},
        {"POST", "/api/auth/login", "{\"a\": " + deep + "}", 400, "invalid_json"},
        {"GET", "/api/auth/me", "", 401, "unauthorized"},
        {"POST", "/api/auth/change-password", "{}", 401, "unauthorized"},
    };
    for (const auto& c : cases) {
        const auto reply = t.send(c.method, c.path, c.body);
        EXPECT_EQ(reply.status, c.status) << c.method << " " << c.path;
        EXPECT_EQ(reply.body["error"], c.error) << c.method << " " << c.path;
        // get<std::string> throws when the message is missing or is not a string, so those cases
        // fail the test as well.
        EXPECT_FALSE(reply.body["message"].get<std::string>().empty());
    }
    // A token the server never issued is answered like a missing one.
    EXPECT_EQ(t.get("/api/auth/me", "token-inventat").status, 401);
}

TEST(HttpConventions, OversizedAndMalformedBodiesWriteNothing) {
    TestServer t;
    // The display name alone is 100 * 1024 = 102400 bytes. The other fields are filled in, so that
    // size is what sets this registration apart.
    const json big = {{"email", "mare@example.test"},
                      {"password", "parola-lunga-1"},
                      {"acceptTerms", true},
                      {"displayName", std::string(100 * 1024, 'a')}};
    const auto tooBig = t.send("POST", "/api/auth/register", big.dump());
    EXPECT_EQ(tooBig.status, 413);
    EXPECT_EQ(tooBig.body["error"], "payload_too_large");
    // Only the closing brace is missing: every field can be read before the parser finds the
    // error, yet no account may come of it.
    const auto broken =
        t.send("POST", "/api/auth/register",
               R"({"email": "a@example.test", "password": "parola-lunga-1", "acceptTerms": true)");
    EXPECT_EQ(broken.status, 400);
    EXPECT_EQ(t.count("users"), 0);
    EXPECT_EQ(t.count("sessions"), 0);
    EXPECT_TRUE(t.outbox().empty());
}

TEST(HttpConventions, CategoriesAndChaptersComeInTheBanksOrder) {
    TestServer t;
    const auto categories = t.get("/api/categories").body;
    ASSERT_EQ(categories.size(), 3u);
    // The whole object is compared, so an added, missing or renamed key fails too. The numbers
    // agree with each other: 26 questions less 22 needed leaves 4 that may be wrong.
    EXPECT_EQ(categories[0], json({{"code", "B"},
                                   {"name", "Autoturisme"},
                                   {"questionCount", 26},
                                   {"durationMinutes", 30},
                                   {"maxWrong", 4},
                                   {"minCorrect", 22}}));
    EXPECT_TRUE(categories[2]["maxWrong"].is_null());

    const auto chapters = t.get("/api/categories/B/chapters").body;
    // Stops the test before the indexes below could run past the end of the array.
    ASSERT_EQ(chapters.size(), 3u);
    EXPECT_EQ(chapters[0]["name"], "Indicatoare");
    EXPECT_EQ(chapters[1]["questionCount"], 1);
    EXPECT_EQ(chapters[2]["name"], "Diverse"); // "De clasificat", first in the file, is no learner's chapter
    EXPECT_EQ(t.get("/api/categories/A/chapters").body.size(), 2u);
    EXPECT_EQ(t.get("/api/categories/Z/chapters").status, 404);
}

TEST(HttpConventions, PagesAndPicturesStayInsideTheirFolder) {
    TestServer t;
    const auto home = t.get("/");
    EXPECT_EQ(home.status, 200);
    EXPECT_NE(home.raw.find("Velmora"), std::string::npos);
    const auto picture = t.get("/img/semn.png");
    EXPECT_EQ(picture.status, 200);
    // A PNG file starts with the byte 0x89 followed by the letters PNG, hence the offset of 1.
    EXPECT_EQ(picture.raw.substr(1, 3), "PNG");
    // Once decoded, the first three all name categories.json one level above img, with the dots or
    // the slash written differently. The last two are a missing file and the folder itself.
    for (const char* path : {"/img/../categories.json", "/img/..%2Fcategories.json",
                             "/img/%2e%2e/categories.json", "/img/lipsa.png", "/img/"})
        EXPECT_EQ(t.get(path).status, 404) << path;
}

TEST(HttpConventions, MailIsAnEmlFileAndTheLogNamesOnlyTheFile) {
    TestServer t;
    // Logging has to be on while stderr is captured. The switch is static and outlives this test,
    // so it is set back before the first ASSERT, which could return early.
    Log::setQuiet(false);
    ::testing::internal::CaptureStderr();
    t.registerUser("ana@example.test", false);
    const std::string log = ::testing::internal::GetCapturedStderr();
    Log::setQuiet(true);

    const auto files = t.outbox();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].extension(), ".eml");
    const auto mail = t.lastMailTo("ana@example.test");
    // "=?UTF-8?B?" opens a MIME encoded word in base64, the form that lets a header carry text
    // outside ASCII.
    for (const char* header : {"From: ", "To: <ana@example.test>", "Subject: =?UTF-8?B?",
                               "Date: ", "Message-ID: <", "Content-Type: text/plain; charset=utf-8"})
        EXPECT_NE(mail.find(header), std::string::npos) << header;
    const auto link = TestServer::linkIn(mail, "/confirm-email?token=");
    // Takes what follows the first equals sign: "/confirm-email?token=abc" gives "abc".
    const auto token = link.substr(link.find('=') + 1);
    // An empty string is found in any text, so the search of the log below would say nothing about
    // the token.
    ASSERT_FALSE(token.empty());
    EXPECT_NE(log.find(files[0].filename().string()), std::string::npos) << log;
    EXPECT_EQ(log.find(token), std::string::npos);
}

TEST(HttpConventions, AStopAndRestartKeepsEverything) {
    TestServer t;
    const auto tokens = t.registerUser("ana@example.test");
    // Both tokens were issued before this point, so accepting them afterwards shows that the
    // session outlived the restart.
    t.restart();
    EXPECT_EQ(t.get("/api/auth/me", tokens["accessToken"]).status, 200);
    EXPECT_EQ(t.post("/api/auth/refresh", {{"refreshToken", tokens["refreshToken"]}}).status, 200);
    EXPECT_EQ(t.get("/api/categories").body.size(), 3u);
}

namespace {

struct FramingCase {
    const char* name;
    std::string head; // header lines after the request line, each ending in \r\n
    std::string body;
    int status;
    const char* error;
};

// GoogleTest finds this overload through the parameter's namespace and prints the name instead of
// the raw request bytes.
void PrintTo(const FramingCase& c, std::ostream* os) {
    *os << c.name;
}

// Each line gets its own name, so the count is what stands out and not a repeated header: 2 gives
// X-Antet-0 and X-Antet-1.
std::string manyHeaders(int count) {
    std::string lines;
    for (int i = 0; i < count; ++i)
        lines += "X-Antet-" + std::to_string(i) + ": 1\r\n";
    return lines;
}

class BodyFraming : public ::testing::TestWithParam<FramingCase> {};

} // namespace

TEST_P(BodyFraming, IsRefusedBeforeTheRoute) {
    TestServer t;
    RawConnection raw(t.server().url());
    ASSERT_TRUE(raw.connected());
    const auto& c = GetParam();
    // The lines in `head` bring their own line ends, so the single "\r\n" after them is the blank
    // line that closes the head.
    raw.write(
        "POST /api/auth/forgot-password HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/json\r\n" +
        c.head + "\r\n" + c.body);
    const auto [status, body] = raw.readAnswer();
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(body.value("error", ""), c.error) << body;
    EXPECT_FALSE(body.value("message", "").empty()) << body;
    // No reset link went out for a request that was refused.
    EXPECT_TRUE(t.outbox().empty());
}

// Exactly 28 bytes long. The Content-Length values below and the chunk size 1c depend on it and
// must change along with this text.
const std::string forgotBody = R"({"email":"ana@example.test"})";
// One chunk of hexadecimal 1c = 28 bytes, then the zero-sized chunk that ends the body.
const std::string chunkedForgot = "1c\r\n" + forgotBody + "\r\n0\r\n\r\n";

// Chunked alone asks for a length with 411, but next to a Content-Length it is a 400. Two lengths
// are refused even when equal, and "+28" and "28abc" are refused although a lenient number parser
// would read 28 from both. The last case sends 103 header lines, counting Host, Content-Type and
// Content-Length. The lambda turns each name into the test's suffix, so names must be unique and
// free of spaces.
INSTANTIATE_TEST_SUITE_P(
    HttpConventions, BodyFraming,
    ::testing::Values(
        FramingCase{"Chunked", "Transfer-Encoding: chunked\r\n", chunkedForgot, 411, "length_required"},
        FramingCase{"LengthAndChunked", "Content-Length: 28\r\nTransfer-Encoding: chunked\r\n", chunkedForgot,
                    400, "bad_request"},
        FramingCase{"TwoLengths", "Content-Length: 28\r\nContent-Length: 28\r\n", forgotBody, 400,
                    "bad_request"},
        FramingCase{"SignedLength", "Content-Length: +28\r\n", forgotBody, 400, "bad_request"},
        FramingCase{"LengthWithText", "Content-Length: 28abc\r\n", forgotBody, 400, "bad_request"},
        FramingCase{"TooManyHeaders", manyHeaders(100) + "Content-Length: 28\r\n", forgotBody, 431,
                    "too_many_headers"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpConventions, AHugeChunkedBodyIsAnsweredBeforeItIsSent) {
    TestServer t;
    RawConnection raw(t.server().url());
    ASSERT_TRUE(raw.connected());
    ASSERT_TRUE(raw.write("POST /api/auth/forgot-password HTTP/1.1\r\nHost: localhost\r\n"
                          "Content-Type: application/json\r\nTransfer-Encoding: chunked\r\n\r\n"));
    // 64 MiB announced chunk by chunk; the answer must come while most of it is still unsent.
    const std::string chunk = "10000\r\n" + std::string(0x10000, ' ') + "\r\n";
    int sent = 0;
    // Ends on an answer, on a failed write or when everything is sent; only the last leaves `sent`
    // at 1024 and fails the check below.
    while (sent < 1024 && !raw.answerWaiting()) {
        if (!raw.write(chunk))
            break;
        ++sent;
        // A short pause after each 16 chunks, about 1 MiB, gives the server time to answer before
        // the loop runs through its chunks.
        if (sent % 16 == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_LT(sent, 1024);
    const auto [status, body] = raw.readAnswer();
    EXPECT_EQ(status, 411);
    EXPECT_EQ(body.value("error", ""), "length_required") << body;
    // The rest of the body is not read: the server has hung up.
    bool closed = false;
    // A write can still succeed after the other side has closed, since it only hands bytes to the
    // local socket. Up to 256 chunks are tried so that the failure has time to show.
    for (int i = 0; i < 256 && !closed; ++i)
        closed = !raw.write(chunk);
    EXPECT_TRUE(closed);
}

class JsonContentTypeTest : public ::testing::TestWithParam<std::pair<const char*, int>> {};

TEST_P(JsonContentTypeTest, BodiesAreReadOnlyWhenSentAsJson) {
    TestServer t;
    const auto [type, status] = GetParam();
    const auto reply =
        t.send("POST", "/api/auth/forgot-password", R"({"email": "ana@example.test"})", "", type);
    EXPECT_EQ(reply.status, status) << type << " " << reply.raw;
    if (status != 200) {
        EXPECT_EQ(reply.body.value("error", ""), "unsupported_media_type");
    }
}

// The media type is compared without regard to case, and a charset parameter does not spoil the
// match.
INSTANTIATE_TEST_SUITE_P(ContentTypes, JsonContentTypeTest,
                         ::testing::Values(std::pair{"application/json", 200},
                                           std::pair{"application/json; charset=utf-8", 200},
                                           std::pair{"Application/JSON", 200}, std::pair{"text/plain", 415},
                                           std::pair{"application/x-www-form-urlencoded", 415}));

namespace {

struct HeadCase {
    const char* name;
    std::string bytes; // the head (and what follows it), never more
    int status;
    const char* error;
};

void PrintTo(const HeadCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedHead : public ::testing::TestWithParam<HeadCase> {};

// Left without the closing blank line so that the cases can append header lines of their own.
const std::string getHead = "GET /api/categories HTTP/1.1\r\nHost: localhost\r\n";
// A complete request used as the body of another. If the server ignored that body and kept the
// connection, these bytes would be answered as a second request.
const std::string smuggled = getHead + "\r\n";

} // namespace

// Each head is refused as soon as its bytes show it must be (the flood and the long line before
// they end), answered once, and the connection ends: nothing after it is read as a request.
TEST_P(RefusedHead, IsAnsweredOnceAndEndsTheConnection) {
    TestServer t;
    RawConnection raw(t.server().url());
    ASSERT_TRUE(raw.connected());
    ASSERT_TRUE(raw.write(GetParam().bytes));
    const auto [status, body] = raw.readAnswer();
    EXPECT_EQ(status, GetParam().status);
    EXPECT_EQ(body.value("error", ""), GetParam().error) << body;
    EXPECT_FALSE(body.value("message", "").empty()) << body;
    // Status 0 stands for no further answer.
    EXPECT_EQ(raw.readAnswer().first, 0) << "a second answer came";
}

// The first three heads never reach their blank line, so a server that waited for it would not
// answer. A folded line is one that starts with a space and continues the header before it. The
// two body cases declare the exact length of what follows, so it is the presence of a body that is
// refused and not a mismatch.
INSTANTIATE_TEST_SUITE_P(
    HttpConventions, RefusedHead,
    ::testing::Values(
        HeadCase{"HeaderFloodWithoutEnd", getHead + manyHeaders(400), 431, "too_many_headers"},
        HeadCase{"OneEndlessHeaderLine", getHead + "X-Lung: " + std::string(70'000, 'a'), 431,
                 "too_many_headers"},
        HeadCase{"LongTarget", "GET /api/" + std::string(9'000, 'a') + " HTTP/1.1\r\n", 414, "uri_too_long"},
        HeadCase{"SpaceBeforeColon", "GET /api/categories HTTP/1.1\r\nHost : localhost\r\n\r\n", 400,
                 "bad_request"},
        HeadCase{"FoldedHeaderLine", getHead + "X-Pliat: unu\r\n doi\r\n\r\n", 400, "bad_request"},
        HeadCase{"BareLineFeeds", "GET /api/categories HTTP/1.1\nHost: localhost\n\n", 400, "bad_request"},
        HeadCase{"BodyOnGet",
                 getHead + "Content-Length: " + std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled, 400,
                 "bad_request"},
        HeadCase{"BodyOnHead",
                 "HEAD /api/categories HTTP/1.1\r\nHost: localhost\r\nContent-Length: " +
                     std::to_string(smuggled.size()) + "\r\n\r\n" + smuggled,
                 400, "bad_request"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpConventions, PipelinedRequestsAreAnsweredInOrderOnOneConnection) {
    TestServer t;
    RawConnection raw(t.server().url());
    ASSERT_TRUE(raw.connected());
    // Both requests leave in one write, so the second may already have arrived while the first is
    // handled. Their different statuses, 200 and then 404, show which answer belongs to which.
    ASSERT_TRUE(raw.write(getHead + "\r\n" + "GET /api/nu-exista HTTP/1.1\r\nHost: localhost\r\n\r\n"));
    EXPECT_EQ(raw.readAnswer().first, 200);
    EXPECT_EQ(raw.readAnswer().first, 404);
}
