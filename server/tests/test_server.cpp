/*
 * Starts a complete VelmoraServer on its own thread inside the test process and talks to it
 * through an httplib client. The constructors choose the data folder and the clock, and start()
 * builds options, server, thread and client, which stop() takes down in reverse. get(), post(),
 * patch() and del() all go through send(), and the account helpers are built on those. Mail is
 * read from the files in the outbox folder, and row counts come straight from the server's
 * database. The folder, clock and tuning function outlive a restart; the server, port and client
 * do not.
 */
#include "test_server.h"

#include "auth/totp.h"
#include "core/log.h"

#include <chrono>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sodium.h>
#include <sstream>

namespace velmora::testing {

namespace fs = std::filesystem;

// The typed empty function selects the tuning constructor over the one that takes a path; start()
// tests it before calling.
TestServer::TestServer()
    : TestServer(std::function<void(ServerOptions&)>()) {}

TestServer::TestServer(std::function<void(ServerOptions&)> tune)
    : clock_(std::make_shared<ManualClock>(1'750'000'000))
    , tune_(std::move(tune)) {
    // mkdtemp replaces the six X in the buffer itself, so it needs a writable string and not a
    // temporary's c_str().
    std::string pattern = (fs::temp_directory_path() / "velmora-test-XXXXXX").string();
    dataDir_ = ::mkdtemp(pattern.data());
    start();
}

TestServer::TestServer(std::filesystem::path dataDir)
    : dataDir_(std::move(dataDir))
    , clock_(std::make_shared<ManualClock>(1'750'000'000)) {
    start();
}

// Runs once per constructor and again on each restart, so `tune_` is applied every time.
void TestServer::start() {
    ServerOptions options;
    options.dataDir = dataDir_;
    options.contentDir = VELMORA_TEST_CONTENT_DIR;
    // Port 0 lets the system pick a free one, so tests can run side by side; bind() returns the
    // real number.
    options.port = 0;
    // The parallel password test counts on more workers than its 15 connections.
    options.threads = 16;
    options.clock = clock_;
    // libsodium's lowest cost keeps the many sign-ins in the tests quick.
    options.passwordCost = {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    // Called after the defaults, so a test can override any of them.
    if (tune_)
        tune_(options);
    Log::setQuiet(true);
    server_ = std::make_unique<VelmoraServer>(options);
    const int port = port_ = server_->bind();
    thread_ = std::thread([this] { server_->run(); });
    // No client may connect before the server accepts, so the constructor returns only once it is
    // running.
    while (!server_->running())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port);
    client_->set_read_timeout(30);
}

// The order matters: the thread is inside run() on `server_`, so the server may be destroyed only
// after the join.
void TestServer::stop() {
    client_.reset();
    server_->stop();
    thread_.join();
    server_.reset();
}

// The port may change and references from server() become invalid; the clock keeps the time it had
// reached.
void TestServer::restart() {
    stop();
    start();
}

TestServer::~TestServer() {
    // The server has to be gone before its files are removed.
    stop();
    fs::remove_all(dataDir_);
}

Reply TestServer::send(const std::string& method, const std::string& path, const std::string& body,
                       const std::string& token, const std::string& contentType) {
    httplib::Request req;
    req.method = method;
    req.path = path;
    req.body = body;
    // get() and del() pass an empty body and so send no type, while post() with an empty object
    // sends "{}" and does.
    if (!body.empty())
        req.set_header("Content-Type", contentType);
    if (!token.empty())
        req.set_header("Authorization", "Bearer " + token);
    httplib::Response res;
    httplib::Error error = httplib::Error::Success;
    // Throws only when no HTTP answer came; error statuses are returned for the test to judge.
    if (!client_->send(req, res, error))
        throw std::runtime_error("request failed: " + httplib::to_string(error));
    Reply reply{res.status, nullptr, res.body, res.get_header_value("Retry-After")};
    // A prefix test, so "application/json; charset=utf-8" counts too. For other types `body` stays
    // null and the text is in `raw`.
    if (!res.body.empty() && res.get_header_value("Content-Type").starts_with("application/json"))
        reply.body = nlohmann::json::parse(res.body);
    return reply;
}

Reply TestServer::get(const std::string& path, const std::string& token) {
    return send("GET", path, "", token);
}

Reply TestServer::post(const std::string& path, const nlohmann::json& body, const std::string& token) {
    return send("POST", path, body.dump(), token);
}

Reply TestServer::patch(const std::string& path, const nlohmann::json& body, const std::string& token) {
    return send("PATCH", path, body.dump(), token);
}

Reply TestServer::del(const std::string& path, const std::string& token) {
    return send("DELETE", path, "", token);
}

nlohmann::json TestServer::registerUser(const std::string& email, bool confirm) {
    const auto reply = post("/api/auth/register", {{"email", email},
                                                   {"password", password},
                                                   {"displayName", "Ana Pop"},
                                                   {"acceptTerms", true},
                                                   {"deviceName", "Calculator Windows"},
                                                   {"deviceType", "windows"}});
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(reply.status, 201) << reply.raw;
    if (confirm) {
        // Reads the outbox without waiting, so the message has to be there when the reply arrives.
        const auto link = linkIn(lastMailTo(email), "/confirm-email?token=");
        EXPECT_EQ(get(link).status, 200);
    }
    return reply.body;
}

// Drops the status: a refused sign-in shows only as a body without "accessToken".
nlohmann::json TestServer::login(const std::string& email, const std::string& pass) {
    return post("/api/auth/login", {{"email", email}, {"password", pass}, {"trustedDeviceToken", nullptr}})
        .body;
}

std::string TestServer::signInWithAuthenticator(const std::string& email, const std::string& secret) {
    clock_->advance(30);
    const auto challenge = login(email);
    const auto done =
        post("/api/auth/login/2fa", {{"challengeToken", challenge.value("challengeToken", "")},
                                     {"method", "totp"},
                                     {"code", Totp::code(secret, Totp::stepAt(clock_->now()))}});
    EXPECT_EQ(done.status, 200) << done.raw;
    return done.body.value("accessToken", "");
}

std::vector<fs::path> TestServer::outbox() const {
    std::vector<fs::path> files;
    // Only complete messages: one being written still ends in ".part".
    for (const auto& entry : fs::directory_iterator(dataDir_ / "outbox"))
        if (entry.path().extension() == ".eml")
            files.push_back(entry.path());
    // Directory order is unspecified. lastMailTo() takes the last match as the newest, which
    // relies on file names that sort in sending order.
    std::sort(files.begin(), files.end());
    return files;
}

void TestServer::awaitMail(std::size_t before) const {
    // Real time, not the manual clock, because the server's threads work in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (outbox().size() <= before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_GT(outbox().size(), before) << "no e-mail arrived";
}

void TestServer::awaitMailTo(const std::string& email) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // An older message to the same address ends the wait at once; for a further one, use
    // awaitMail() with the count taken before.
    while (lastMailTo(email).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_FALSE(lastMailTo(email).empty()) << "no e-mail to " << email << " arrived";
}

std::string TestServer::lastMailTo(const std::string& email) const {
    std::string found;
    for (const auto& file : outbox()) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        if (text.str().find("To: <" + email + ">") != std::string::npos)
            found = text.str();
    }
    return found;
}

std::string TestServer::codeIn(const std::string& mail) {
    std::smatch m;
    // Looks for a line of four spaces and exactly six digits, ended by the CR of a mail line;
    // anything longer does not match.
    if (!std::regex_search(mail, m, std::regex("\\n    (\\d{6})\\r")))
        return {};
    return m[1];
}

std::string TestServer::linkIn(const std::string& mail, const std::string& path) {
    const auto at = mail.find(path);
    if (at == std::string::npos)
        return {};
    // Drops the host, so the result can go straight to get(). Without a line end the length
    // becomes huge and substr() stops at the end of the mail.
    return mail.substr(at, mail.find_first_of("\r\n", at) - at);
}

std::int64_t TestServer::count(const std::string& table) {
    return server_->context().db.read([&](Connection& c) {
        auto& s = c.prepare("SELECT COUNT(*) FROM " + table);
        // COUNT(*) yields one row even for an empty table, so a single step is enough.
        s.step();
        return s.integer(0);
    });
}

} // namespace velmora::testing
