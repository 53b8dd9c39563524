#pragma once

#include "app/velmora_server.h"
#include "manual_clock.h"

#include <filesystem>
#include <functional>
#include <httplib.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace velmora::testing {

struct Reply {
    int status = 0;
    nlohmann::json body;
    std::string raw;
    std::string retryAfter; // the Retry-After header, empty when absent
};

// A real velmora-server on a free loopback port with its own data folder and a manual clock.
class TestServer {
public:
    static constexpr const char* password = "parola-buna-123";

    TestServer();
    // A server that creates its data folder itself at that (absent) path.
    explicit TestServer(std::filesystem::path dataDir);
    // A server whose options `tune` changes after the test defaults are set.
    explicit TestServer(std::function<void(ServerOptions&)> tune);
    ~TestServer();

    ManualClock& clock() { return *clock_; }
    int port() const { return port_; }
    // Stops the server (as SIGTERM would) and starts a new one on the same data folder.
    void restart();
    const std::filesystem::path& dataDir() const { return dataDir_; }
    VelmoraServer& server() { return *server_; }

    Reply get(const std::string& path, const std::string& token = {});
    Reply post(const std::string& path, const nlohmann::json& body, const std::string& token = {});
    Reply patch(const std::string& path, const nlohmann::json& body, const std::string& token = {});
    Reply del(const std::string& path, const std::string& token = {});
    Reply send(const std::string& method, const std::string& path, const std::string& body,
               const std::string& token = {}, const std::string& contentType = "application/json");

    // Registers (and confirms, when asked) an account; answers the registration reply.
    nlohmann::json registerUser(const std::string& email, bool confirm = true);
    nlohmann::json login(const std::string& email, const std::string& pass = password);
    // Signs in with the password and a code of the authenticator whose raw key is `secret`, half a
    // minute later (each code is spent once); answers the access token.
    std::string signInWithAuthenticator(const std::string& email, const std::string& secret);

    std::vector<std::filesystem::path> outbox() const;
    std::string lastMailTo(const std::string& email) const;
    // Waits until the outbox holds more than `before` messages; for mail sent after the answer.
    void awaitMail(std::size_t before) const;
    // Waits until a message to the address is in the outbox.
    void awaitMailTo(const std::string& email) const;
    static std::string codeIn(const std::string& mail);
    static std::string linkIn(const std::string& mail, const std::string& path);
    // Row count of a table, for "nothing was written" checks.
    std::int64_t count(const std::string& table);

private:
    void start();
    void stop();

    std::filesystem::path dataDir_;
    std::shared_ptr<ManualClock> clock_;
    std::function<void(ServerOptions&)> tune_;
    int port_ = 0;
    std::unique_ptr<VelmoraServer> server_;
    std::thread thread_;
    std::unique_ptr<httplib::Client> client_;
};

} // namespace velmora::testing
