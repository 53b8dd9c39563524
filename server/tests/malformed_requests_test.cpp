// Ten thousand malformed requests over real sockets, to every route, signed in and not. Each answer
// that comes back is a refusal in the JSON error shape, no refused request writes a row, and the
// service keeps serving. The requests come from a seeded generator: the seed is printed, and
// VELMORA_MALFORMED_SEED=<seed> sends the same requests again.
#include "test_server.h"

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <map>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <random>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

using namespace velmora;
using namespace velmora::testing;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

struct Answer {
    bool arrived = false;
    // Bytes after the first answer: the service read the rest of the request as another one.
    std::string extra;
    int status = 0;
    std::string contentType;
    std::string body;
};

std::size_t lengthIn(const std::string& head) {
    for (std::size_t at = head.find("\r\n"); at != std::string::npos; at = head.find("\r\n", at + 2)) {
        constexpr std::string_view name = "content-length:";
        std::string line = head.substr(at + 2, name.size());
        std::transform(line.begin(), line.end(), line.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (line == name)
            return std::stoul(head.substr(at + 2 + name.size()));
    }
    return 0;
}

std::string headerIn(const std::string& head, std::string_view name) {
    const auto at = head.find("\r\n" + std::string(name) + ": ");
    if (at == std::string::npos)
        return {};
    const auto from = at + name.size() + 4;
    return head.substr(from, head.find("\r\n", from) - from);
}

// A connection to the service on loopback; -1 when it cannot be made.
int connectTo(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(std::uint16_t(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0)
        return fd;
    ::close(fd);
    return -1;
}

// The requests ask for the connection to be closed after the answer: everything until it is.
std::string readUntilClosed(int fd, int waitMs) {
    std::string text;
    char buf[8192];
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, waitMs) == 1) {
        const auto n = ::recv(fd, buf, sizeof buf, 0);
        if (n <= 0)
            break;
        text.append(buf, std::size_t(n));
    }
    return text;
}

Answer answerIn(const std::string& text) {
    Answer answer;
    const auto headEnd = text.find("\r\n\r\n");
    if (headEnd == std::string::npos || !text.starts_with("HTTP/1.1 "))
        return answer;
    answer.arrived = true;
    answer.status = std::atoi(text.c_str() + 9);
    const auto head = text.substr(0, headEnd + 2);
    answer.contentType = headerIn(head, "Content-Type");
    answer.body = text.substr(headEnd + 4, lengthIn(head));
    answer.extra = text.substr(std::min(text.size(), headEnd + 4 + lengthIn(head)));
    return answer;
}

// Sends the bytes on a new connection and reads the one answer, if one comes. With `halfClose` the
// writing side is shut once they are sent, as a client that gives up mid-request.
Answer exchange(int port, const std::string& bytes, bool halfClose) {
    const int fd = connectTo(port);
    if (fd < 0)
        return {};
    const timeval sendLimit{20, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    // The service may answer and hang up before the whole request is sent (an over-long line).
    for (std::size_t sent = 0; sent < bytes.size();) {
        const auto n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0)
            break;
        sent += std::size_t(n);
    }
    if (halfClose)
        ::shutdown(fd, SHUT_WR);
    const std::string text = readUntilClosed(fd, 20'000);
    ::close(fd);
    return answerIn(text);
}

// What a refusal must look like; empty when it does.
std::string refusalFault(const Answer& a) {
    if (a.status < 400 || a.status > 599)
        return "status " + std::to_string(a.status) + " for a malformed request";
    if (!a.extra.empty())
        return "more than one answer to one request: " + a.extra.substr(0, 120);
    if (a.status == 500)
        return "500: the service failed instead of refusing";
    if (!a.contentType.starts_with("application/json"))
        return "answer " + std::to_string(a.status) + " is not JSON but " + a.contentType;
    const auto body = json::parse(a.body, nullptr, false);
    if (!body.is_object() || !body.contains("error") || !body["error"].is_string() ||
        body["error"].get<std::string>().empty() || !body.contains("message") ||
        !body["message"].is_string() || body["message"].get<std::string>().empty())
        return "answer " + std::to_string(a.status) + " lacks the error shape: " + a.body.substr(0, 200);
    return {};
}

// Printable form of a request for the failure report: bytes outside ASCII as \xNN, long runs cut.
std::string printable(const std::string& bytes) {
    std::string out;
    static constexpr char hex[] = "0123456789abcdef";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (out.size() > 600) {
            out += "...(" + std::to_string(bytes.size()) + " bytes)";
            break;
        }
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c >= 0x7f)
            out += std::string("\\x") + hex[c >> 4] + hex[c & 15];
        else
            out += char(c);
    }
    return out;
}

struct Route {
    std::string method;
    std::string pattern;
};

// What the generator aims at: every JSON route the router knows, which of them read a body, which
// need a signed-in user, and the tokens and ids that get a request past the sign-in check.
struct Api {
    std::vector<Route> all;
    std::vector<Route> withBody;
    std::vector<Route> readingBody;
    std::vector<Route> signedIn;
    std::string learner;
    std::string admin;
    std::int64_t examId = 0;
};

// Routes that read no body: any JSON there is well-formed, whatever fields it holds.
const std::string readsNoBody[] = {"/api/auth/logout-all",         "/api/auth/verify-email/resend",
                                   "/api/auth/2fa/code",           "/api/exams/{id}/finish",
                                   "/api/admin/stats/recalculate", "/api/admin/reports/{id}/close",
                                   "/api/admin/users/{id}/unlock", "/api/admin/users/{id}/logout-all"};

// Body fields the service reads, by the type it expects.
const char* const textFields[] = {
    "email",         "password",     "newPassword", "displayName",    "deviceName",
    "deviceType",    "refreshToken", "code",        "challengeToken", "trustedDeviceToken",
    "trialToken",    "text",         "role",        "mode",           "method",
    "explanation",   "examDate",     "description", "legalReference", "category",
    "name",          "optionA",      "optionB",     "optionC",        "selected",
    "correctAnswers"};
const char* const flagFields[] = {"active", "rememberDevice", "dailyReminder", "confirm", "acceptTerms"};
const char* const numberFields[] = {"questionId", "chapterId",  "questionCount", "durationMinutes",
                                    "maxWrong",   "minCorrect", "version"};
const char* const listFields[] = {"answers", "questionIds", "ids"};

const char* const badUtf8[] = {"\xff",
                               "\xc0\xaf",
                               "\xed\xa0\x80",
                               "\xf8\x88\x80\x80\x80",
                               "\xe2\x82",
                               "\x80",
                               "a\xfe"
                               "b",
                               "\xf4\x90\x80\x80"};
const char* const hugeNumbers[] = {"1e400",
                                   "-1e400",
                                   "18446744073709551616",
                                   "9223372036854775808",
                                   "-9223372036854775809",
                                   "123456789012345678901234567890123456789",
                                   "1.7976931348623157e309",
                                   "4.9e-400",
                                   "100000000000000000000000000000000000000000000000000000000000000000000"};

class Generator {
public:
    Generator(const Api& api, std::uint64_t seed, std::size_t index)
        : api(api)
        , rng_(seed ^ (0x9e3779b97f4a7c15ull * (index + 1))) {}

    std::size_t below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    template <typename T, std::size_t N> const T& pick(const T (&items)[N]) { return items[below(N)]; }
    template <typename T> const T& pick(const std::vector<T>& items) { return items[below(items.size())]; }
    bool chance(int percent) { return int(below(100)) < percent; }

    // The path of a route with parameters that reach its handler: a real exam, a real category.
    std::string path(const Route& r) {
        std::string out;
        std::size_t start = 1;
        while (start <= r.pattern.size()) {
            const auto end = std::min(r.pattern.find('/', start), r.pattern.size());
            const auto segment = r.pattern.substr(start, end - start);
            out += "/";
            if (segment == "{id}")
                out += r.pattern.starts_with("/api/exams/") ? std::to_string(api.examId)
                                                            : std::to_string(1 + below(3));
            else if (segment == "{category}")
                out += chance(80) ? "B" : "TR";
            else if (segment == "{file...}")
                out += "semn.png";
            else if (segment.starts_with("{"))
                out += "lege-a";
            else
                out += segment;
            start = end + 1;
        }
        return out;
    }

    std::string tokenHeader() {
        const auto roll = below(3);
        if (roll == 0)
            return {};
        return "Authorization: Bearer " + (roll == 1 ? api.learner : api.admin) + "\r\n";
    }

    // The request line and the headers as given, for requests that declare their own framing.
    static std::string head(const std::string& method, const std::string& target,
                            const std::string& headers) {
        return method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + headers +
               "\r\n";
    }

    static std::string request(const std::string& method, const std::string& target,
                               const std::string& headers, const std::string& body) {
        std::string framing = body.empty() ? "" : "Content-Type: application/json\r\n";
        if (!body.empty() || method == "POST" || method == "PUT" || method == "PATCH")
            framing += "Content-Length: " + std::to_string(body.size()) + "\r\n";
        return head(method, target, headers + framing) + body;
    }

    // A body the routes would read: a few fields with values of the right type.
    std::string plausibleBody() {
        json body = json::object();
        for (int i = 0, n = 1 + int(below(4)); i < n; ++i) {
            switch (below(3)) {
            case 0:
                body[pick(textFields)] = "ana@example.test";
                break;
            case 1:
                body[pick(flagFields)] = true;
                break;
            default:
                body[pick(numberFields)] = 1 + below(20);
            }
        }
        return body.dump();
    }

    // Every field the service reads, each with a value built by `value` from the field's kind.
    template <typename Value> std::string everyField(Value value) {
        std::string out = "{";
        const auto add = [&](const char* key, char kind) {
            out += (out.size() > 1 ? "," : "") + std::string("\"") + key + "\":" + value(kind);
        };
        for (const char* key : textFields)
            add(key, 't');
        for (const char* key : flagFields)
            add(key, 'f');
        for (const char* key : numberFields)
            add(key, 'n');
        for (const char* key : listFields)
            add(key, 'l');
        return out + "}";
    }

    std::string badJson() {
        static const std::string broken[] = {"{'email': 'ana@example.test'}",
                                             "{\"email\":\"a\",}",
                                             "{\"email\" \"a\"}",
                                             "nul",
                                             "tru",
                                             "{\"questionId\":01}",
                                             "{\"questionId\":NaN}",
                                             "{\"questionId\":Infinity}",
                                             "{\"email\":\"\\x41\"}",
                                             "{\"email\":\"\\ud800\"}",
                                             "{\"email\":\"a\"}{\"email\":\"b\"}",
                                             "{\"email\":\"a\"} x",
                                             "{\"email\":\"a\nb\"}",
                                             "{\"email\":\"a\"",
                                             std::string("\0{}", 3),
                                             "{\"a\":[1,2}",
                                             "{\"a\":-}",
                                             "{\"a\":1.}",
                                             "{\"a\":.5}",
                                             "{\"a\":+1}",
                                             "{\"a\":0x10}",
                                             "{\"a\":\"\\u12\"}",
                                             "{\"a\":True}",
                                             "{,}",
                                             "}"};
        const auto kind = below(3);
        if (kind == 0) {
            const auto whole = plausibleBody();
            return whole.substr(0, 1 + below(whole.size() - 1));
        }
        if (kind == 1)
            return plausibleBody() + pick(broken);
        return pick(broken);
    }

    std::string wrongTypes() {
        static const char* const notObjects[] = {"\"ana@example.test\"",
                                                 "42",
                                                 "-1.5",
                                                 "true",
                                                 "false",
                                                 "null",
                                                 "[\"a\"]",
                                                 "[{}]",
                                                 "[null]",
                                                 "\"\""};
        if (chance(30))
            return pick(notObjects);
        return everyField([this](char kind) -> std::string {
            static const char* const notText[] = {"7", "true", "[\"a\"]", "{\"a\":\"b\"}", "0.5"};
            static const char* const notFlag[] = {"\"true\"", "1", "[true]", "{}", "\"\""};
            static const char* const notNumber[] = {"\"1\"", "1.5", "true", "[1]", "{\"id\":1}", "\"\""};
            static const char* const notList[] = {"\"1,2\"", "7", "{\"0\":1}", "true"};
            switch (kind) {
            case 't':
                return pick(notText);
            case 'f':
                return pick(notFlag);
            case 'n':
                return pick(notNumber);
            default:
                return pick(notList);
            }
        });
    }

    std::string hugeBody() {
        return everyField([this](char kind) -> std::string {
            const std::string huge = pick(hugeNumbers);
            return kind == 'l' ? "[" + huge + "]" : huge;
        });
    }

    std::string deepBody() {
        static const std::size_t depths[] = {34, 40, 100, 1000, 10'000, 30'000};
        const auto depth = pick(depths);
        switch (below(4)) {
        case 0:
            return std::string(depth, '[') + std::string(depth, ']');
        case 1: {
            std::string text;
            for (std::size_t i = 0; i < depth; ++i)
                text += "{\"a\":";
            return text + "1" + std::string(depth, '}');
        }
        case 2:
            return std::string(depth, '[');
        default:
            return everyField([depth](char) { return std::string(depth, '[') + std::string(depth, ']'); });
        }
    }

    std::string badUtf8Body() {
        if (chance(20))
            return std::string("{\"email\":\"") + pick(badUtf8) + "\"}";
        return everyField([this](char) { return std::string("\"x") + pick(badUtf8) + "\""; });
    }

    // A path of the route with invalid UTF-8, raw or %-encoded, in place of a segment or after it.
    std::string badUtf8Path(const Route& r) {
        static const char* const encoded[] = {"%FF",    "%C0%AF", "%ED%A0%80",
                                              "%E2%82", "%80",    "%F8%88%80%80%80"};
        std::string p = path(r);
        const std::string junk = chance(50) ? std::string(pick(badUtf8)) : std::string(pick(encoded));
        const auto cut = p.rfind('/');
        if (chance(50))
            return p.substr(0, cut + 1) + junk;
        return p + junk;
    }

    std::string hugeIdPath(const Route& r) {
        std::string p = path(r);
        const std::string huge = chance(50) ? "99999999999999999999999999" : "9223372036854775808";
        const auto id = r.pattern.find("{id}");
        if (id == std::string::npos)
            return p + "/" + huge;
        // The id sits at the same place in the filled path as in the pattern.
        const auto at = id;
        const auto end = p.find('/', at);
        return p.substr(0, at) + huge + (end == std::string::npos ? "" : p.substr(end));
    }

    const Api& api;

private:
    std::mt19937_64 rng_;
};

struct Malformed {
    std::string bytes;
    bool halfClose = false;
};

using Make = Malformed (*)(Generator&);

Malformed badJsonRequest(Generator& g) {
    const auto& r = g.pick(g.api.withBody);
    return {Generator::request(r.method, g.path(r), g.tokenHeader(), g.badJson())};
}

Malformed wrongTypeRequest(Generator& g) {
    const auto& r = g.pick(g.api.readingBody);
    return {Generator::request(r.method, g.path(r), g.tokenHeader(), g.wrongTypes())};
}

Malformed hugeNumberRequest(Generator& g) {
    if (g.chance(70)) {
        const auto& r = g.pick(g.api.readingBody);
        return {Generator::request(r.method, g.path(r), g.tokenHeader(), g.hugeBody())};
    }
    const auto& r = g.pick(g.api.all);
    return {Generator::request(r.method, g.hugeIdPath(r), g.tokenHeader(), "")};
}

Malformed deepNestingRequest(Generator& g) {
    const auto& r = g.pick(g.api.withBody);
    return {Generator::request(r.method, g.path(r), g.tokenHeader(), g.deepBody())};
}

Malformed badUtf8Request(Generator& g) {
    switch (g.below(4)) {
    case 0: {
        const auto& r = g.pick(g.api.all);
        return {Generator::request(r.method, g.badUtf8Path(r), g.tokenHeader(), "")};
    }
    case 1: {
        // A token with invalid bytes, to a route that needs one.
        const auto& r = g.pick(g.api.signedIn);
        const std::string token = g.chance(50) ? g.api.learner : "";
        return {Generator::request(r.method, g.path(r),
                                   std::string("Authorization: Bearer ") + token + g.pick(badUtf8) + "\r\n",
                                   "")};
    }
    case 2: {
        // A readable body declared with a media type that is not JSON.
        const auto& r = g.pick(g.api.withBody);
        const auto body = g.plausibleBody();
        return {Generator::head(r.method, g.path(r),
                                g.tokenHeader() + "Content-Type: application/json" + g.pick(badUtf8) +
                                    "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n") +
                body};
    }
    default: {
        const auto& r = g.pick(g.api.withBody);
        return {Generator::request(r.method, g.path(r), g.tokenHeader(), g.badUtf8Body())};
    }
    }
}

Malformed truncatedRequest(Generator& g) {
    const auto& r = g.pick(g.api.withBody);
    const auto body = g.plausibleBody();
    const auto sent = g.below(body.size());
    const auto declared = body.size() + 1 + g.below(1000);
    return {Generator::head(r.method, g.path(r),
                            g.tokenHeader() + "Content-Type: application/json\r\nContent-Length: " +
                                std::to_string(declared) + "\r\n") +
                body.substr(0, sent),
            true};
}

Malformed unknownMethodRequest(Generator& g) {
    static const char* const methods[] = {"BREW",    "PROPFIND", "FOO",      "get",   "Post",
                                          "CONNECT", "TRACE",    "MKCOL",    "PURGE", "LOCK",
                                          "PATCHX",  "GE T",     "\xff\xfe", "G\x01T"};
    const auto& r = g.pick(g.api.all);
    return {Generator::request(g.pick(methods), g.path(r), g.tokenHeader(),
                               g.chance(50) ? g.plausibleBody() : "")};
}

Malformed overLongRequest(Generator& g) {
    static const std::size_t lengths[] = {8'200, 20'000, 65'000};
    const auto& r = g.pick(g.api.all);
    const std::string run(g.pick(lengths), 'a');
    switch (g.below(3)) {
    case 0:
        return {Generator::request(r.method, g.path(r) + "/" + run, g.tokenHeader(), "")};
    case 1:
        return {Generator::request(r.method, g.path(r) + "?q=" + run, g.tokenHeader(), "")};
    default:
        return {Generator::request(r.method, g.path(r), g.tokenHeader() + "X-Lung: " + run + "\r\n", "")};
    }
}

Malformed brokenHeadRequest(Generator& g) {
    const auto& r = g.pick(g.api.withBody);
    const auto body = g.plausibleBody();
    const auto size = std::to_string(body.size());
    const std::string lengths[] = {"Content-Length: -" + size + "\r\n",
                                   "Content-Length: " + size + "abc\r\n",
                                   "Content-Length: 1e3\r\n",
                                   "Content-Length: " + size + "\r\nContent-Length: " + size + "\r\n",
                                   "Content-Length: 99999999999999999999999\r\n",
                                   "Transfer-Encoding: chunked\r\n",
                                   "Content-Length: " + size + "\r\nTransfer-Encoding: chunked\r\n",
                                   ""};
    std::string headers = g.tokenHeader() + "Content-Type: application/json\r\n";
    if (g.chance(20)) {
        for (int i = 0; i < 101; ++i)
            headers += "X-Antet-" + std::to_string(i) + ": 1\r\n";
        headers += "Content-Length: " + size + "\r\n";
    } else {
        headers += g.pick(lengths);
    }
    return {Generator::head(r.method, g.path(r), headers) + body};
}

struct Kind {
    const char* name;
    int count;
    Make make;
    // False where the service may hang up before the whole request is sent: the client's side of the
    // connection is then reset, and an answer already on its way may be lost with it.
    bool answerRequired;
};

// Slow clients hold connections while the rest is sent; with a short request deadline each is cut.
constexpr int slowClients = 4;
constexpr int slowRequestsEach = 4;

const Kind kinds[] = {
    {"bad JSON", 2000, badJsonRequest, true},
    {"wrong JSON types", 1400, wrongTypeRequest, true},
    {"huge numbers", 800, hugeNumberRequest, true},
    {"deep nesting", 600, deepNestingRequest, true},
    {"invalid UTF-8", 1400, badUtf8Request, true},
    {"truncated body", 800, truncatedRequest, true},
    {"unknown method", 1000, unknownMethodRequest, true},
    {"over-long line", 600, overLongRequest, false},
    {"broken framing", 10'000 - 8600 - slowClients* slowRequestsEach, brokenHeadRequest, true},
};

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::uint64_t chosenSeed() {
    if (const char* given = std::getenv("VELMORA_MALFORMED_SEED"))
        return std::strtoull(given, nullptr, 10);
    return std::random_device{}() | (std::uint64_t(std::random_device{}()) << 32);
}

std::map<std::string, std::int64_t> rowCounts(TestServer& t) {
    std::map<std::string, std::int64_t> counts;
    const auto tables = t.server().context().db.read([](Connection& c) {
        std::vector<std::string> names;
        auto& s =
            c.prepare("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'");
        while (s.step())
            names.push_back(s.text(0));
        return names;
    });
    // A signed-in learner's request to the administration is logged on purpose, however malformed.
    for (const auto& table : tables)
        counts[table] =
            t.count(table == "admin_audit" ? "admin_audit WHERE type <> 'admin_access_refused'" : table);
    return counts;
}

std::string integrity(TestServer& t) {
    return t.server().context().db.read([](Connection& c) {
        auto& s = c.prepare("PRAGMA integrity_check");
        s.step();
        return s.text(0);
    });
}

} // namespace

TEST(MalformedRequests, AreRefusedWithTheErrorShapeAndWriteNothing) {
    TestServer t([](ServerOptions& o) { o.requestDeadline = 1s; });
    Api api;
    api.learner = t.registerUser("ana@example.test")["accessToken"];
    api.admin = t.registerUser("radu@example.test")["accessToken"];
    const std::int64_t adminId = t.get("/api/auth/me", api.admin).body["id"];
    t.server().context().db.write(
        [](Connection& c) { c.exec("UPDATE users SET role = 'ADMIN' WHERE email = 'radu@example.test'"); });
    t.server().accounts().enableTotpWithSecret(adminId, "0123456789abcdef0123");
    api.admin = t.signInWithAuthenticator("radu@example.test", "0123456789abcdef0123");
    const auto exam = t.post("/api/exams", {{"category", "B"}, {"mode", "exercitiu"}}, api.learner);
    ASSERT_EQ(exam.status, 201) << exam.raw;
    api.examId = exam.body["id"];

    // The HTML pages for the browser ("/", the e-mailed links) answer in HTML, not JSON.
    for (const auto& [method, pattern] : t.server().router().routes()) {
        if (pattern == "/" || pattern == "/confirm-email" || pattern == "/reset-password")
            continue;
        const Route route{method, pattern};
        api.all.push_back(route);
        if (method == "POST" || method == "PUT" || method == "PATCH") {
            api.withBody.push_back(route);
            if (std::find(std::begin(readsNoBody), std::end(readsNoBody), pattern) == std::end(readsNoBody))
                api.readingBody.push_back(route);
        }
        Generator g(api, 0, 0);
        const auto probe = exchange(t.port(), Generator::request(method, g.path(route), "", ""), false);
        if (probe.status == 401)
            api.signedIn.push_back(route);
    }
    ASSERT_GT(api.signedIn.size(), 10u);

    const auto before = rowCounts(t);
    const auto seed = chosenSeed();
    std::cout << "seed " << seed << " (VELMORA_MALFORMED_SEED=" << seed << " sends the same requests)\n";

    struct Fault {
        std::size_t index;
        std::string kind;
        std::string what;
        std::string request;
    };
    std::mutex mutex;
    std::vector<Fault> faults;
    std::map<std::string, std::tuple<int, int, double>> answeredOf; // kind -> answered, sent, seconds
    const auto note = [&](std::size_t index, const std::string& kind, const std::string& bytes,
                          const Answer& a, bool answerRequired, double took) {
        std::string what;
        if (a.arrived)
            what = refusalFault(a);
        else if (answerRequired)
            what = "no answer";
        const std::lock_guard lock(mutex);
        auto& [answered, sent, seconds] = answeredOf[kind];
        answered += a.arrived;
        ++sent;
        seconds += took;
        if (!what.empty())
            faults.push_back({index, kind, what, bytes});
    };

    std::vector<std::pair<const Kind*, std::size_t>> plan;
    for (const auto& kind : kinds)
        for (int i = 0; i < kind.count; ++i)
            plan.emplace_back(&kind, plan.size());

    std::vector<std::thread> threads;
    for (int s = 0; s < slowClients; ++s)
        threads.emplace_back([&, s] {
            for (int i = 0; i < slowRequestsEach; ++i) {
                const std::size_t index = plan.size() + std::size_t(s * slowRequestsEach + i);
                const auto start = std::chrono::steady_clock::now();
                const std::string head = "POST /api/auth/login HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                         "Content-Type: application/json\r\nContent-Length: 60000\r\n\r\n{";
                std::string sent = head;
                Answer a;
                const int fd = connectTo(t.port());
                if (fd >= 0 && ::send(fd, head.data(), head.size(), MSG_NOSIGNAL) > 0) {
                    // A byte now and then, well inside any read time-out: only the deadline ends it.
                    pollfd p{fd, POLLIN, 0};
                    for (int drip = 0; drip < 100 && ::poll(&p, 1, 100) == 0; ++drip) {
                        if (::send(fd, " ", 1, MSG_NOSIGNAL) != 1)
                            break;
                        sent += " ";
                    }
                    a = answerIn(readUntilClosed(fd, 5000));
                }
                if (fd >= 0)
                    ::close(fd);
                note(index, "slow client", sent, a, true, secondsSince(start));
                if (a.arrived && a.status != 408) {
                    const std::lock_guard lock(mutex);
                    faults.push_back(
                        {index, "slow client", "status " + std::to_string(a.status) + ", not 408", sent});
                }
            }
        });
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> senders;
    for (int w = 0; w < 4; ++w)
        senders.emplace_back([&] {
            for (std::size_t i; (i = next++) < plan.size();) {
                const auto& [kind, index] = plan[i];
                Generator g(api, seed, index);
                const auto m = kind->make(g);
                const auto start = std::chrono::steady_clock::now();
                const auto answer = exchange(t.port(), m.bytes, m.halfClose);
                note(index, kind->name, m.bytes, answer, kind->answerRequired, secondsSince(start));
            }
        });
    for (auto& sender : senders)
        sender.join();
    for (auto& thread : threads)
        thread.join();

    for (const auto& [kind, counts] : answeredOf)
        std::cout << kind << ": " << std::get<1>(counts) << " sent, " << std::get<0>(counts) << " answered "
                  << std::get<2>(counts) << " s\n";
    std::map<std::string, int> shown;
    for (std::size_t i = 0; i < faults.size(); ++i)
        if (shown[faults[i].kind + faults[i].what.substr(0, 30)]++ < 2)
            ADD_FAILURE() << faults[i].kind << " #" << faults[i].index << " (seed " << seed
                          << "): " << faults[i].what << "\n  request: " << printable(faults[i].request);
    EXPECT_TRUE(faults.empty()) << faults.size() << " malformed requests were not refused properly (seed "
                                << seed << ")";

    // Still serving, the signed-in user included.
    EXPECT_EQ(t.get("/api/categories").status, 200);
    EXPECT_EQ(t.get("/api/auth/me", api.learner).status, 200);
    EXPECT_EQ(integrity(t), "ok");
    // Every table counts, the security log included: none of these requests gets far enough to
    // be an event of an account (a wrong password, a reused token), so none may leave a row.
    EXPECT_EQ(rowCounts(t), before);
}

namespace {

struct ReplayCase {
    const char* name;
    // "{token}" stands for the signed-in user's access token.
    std::string request;
    // The refusal expected, where only one is right.
    int status = 0;
};

void PrintTo(const ReplayCase& c, std::ostream* os) {
    *os << c.name;
}

class MalformedReplay : public ::testing::TestWithParam<ReplayCase> {};

// A request hidden after an unreadable one; run, it would sign the user out everywhere.
const std::string hidden =
    "POST /api/auth/logout-all HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer {token}\r\n"
    "Connection: close\r\n\r\n";

} // namespace

TEST_P(MalformedReplay, IsRefusedOnceAndChangesNothing) {
    TestServer t;
    const std::string token = t.registerUser("ana@example.test")["accessToken"];
    std::string request = GetParam().request;
    for (auto at = request.find("{token}"); at != std::string::npos; at = request.find("{token}"))
        request.replace(at, 7, token);
    const auto before = rowCounts(t);
    const auto mails = t.outbox().size();
    const auto answer = exchange(t.port(), request, false);
    ASSERT_TRUE(answer.arrived);
    EXPECT_EQ(refusalFault(answer), "");
    if (GetParam().status != 0)
        EXPECT_EQ(answer.status, GetParam().status);
    EXPECT_EQ(t.get("/api/auth/me", token).status, 200);
    EXPECT_EQ(rowCounts(t), before);
    EXPECT_EQ(t.outbox().size(), mails);
}

INSTANTIATE_TEST_SUITE_P(
    MalformedRequests, MalformedReplay,
    ::testing::Values(
        ReplayCase{"UnknownMethodWithARequestBehind",
                   "BREW /api/categories HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + hidden},
        ReplayCase{"OverLongTargetWithARequestBehind",
                   "GET /api/" + std::string(9000, 'a') + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n" + hidden},
        ReplayCase{"OverLongHeaderWithARequestBehind",
                   "GET /api/categories HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Lung: " + std::string(9000, 'a') +
                       "\r\n\r\n" + hidden},
        ReplayCase{
            "BrokenJsonToARouteThatReadsNoBody",
            "POST /api/auth/logout-all HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer {token}\r\n"
            "Connection: close\r\nContent-Type: application/json\r\nContent-Length: 5\r\n\r\n{\"a\":"},
        ReplayCase{
            "JsonThenNulAndMore",
            "POST /api/auth/logout-all HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer {token}\r\n"
            "Connection: close\r\nContent-Type: application/json\r\nContent-Length: 5\r\n\r\n{}" +
                std::string("\0", 1) + "{]"},
        ReplayCase{"PostWithoutLength",
                   "POST /api/auth/logout-all HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                   "Authorization: Bearer {token}\r\nContent-Type: application/json\r\n\r\n{]",
                   411},
        ReplayCase{"TextBodyToARouteThatReadsNoBody",
                   "POST /api/auth/2fa/code HTTP/1.1\r\nHost: 127.0.0.1\r\nAuthorization: Bearer {token}\r\n"
                   "Connection: close\r\nContent-Type: text/plain\r\nContent-Length: 1\r\n\r\nx"}),
    [](const auto& info) { return std::string(info.param.name); });
