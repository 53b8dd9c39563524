// One request straight into the service's router, on a throw-away data folder holding the demo content.
// Input framing: "METHOD\nPATH?QUERY\nName: value\n...\n\nBODY". A header value "$learner" or "$admin"
// stands for a signed-in session of that demo account, so the handlers behind the guards are reached.
#include "app/velmora_server.h"
#include "auth/base32.h"
#include "auth/demo_accounts.h"
#include "auth/totp.h"
#include "core/log.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <sodium.h>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using velmora::HttpRequest;
using velmora::HttpResponse;
using velmora::VelmoraServer;

namespace {

[[noreturn]] void fail(const std::string& what, const HttpRequest& req, const HttpResponse& res) {
    std::fprintf(stderr, "%s\n%s %s -> %d\n%s\n", what.c_str(), req.method().c_str(), req.path().c_str(),
                 res.status, res.body.c_str());
    std::abort();
}

struct Service {
    fs::path dir;
    std::unique_ptr<VelmoraServer> server;
    std::string learnerToken;
    std::string adminToken;

    HttpResponse send(const std::string& method, const std::string& path, const nlohmann::json& body) {
        const auto req = *HttpRequest::make(method, path, {{"Content-Type", "application/json"}}, body.dump(),
                                            "127.0.0.1");
        HttpResponse res;
        server->router().dispatch(req, res);
        if (res.status != 200)
            fail("set-up request refused", req, res);
        return res;
    }

    std::string signIn(const velmora::DemoAccounts::Entry& who) {
        auto reply = nlohmann::json::parse(
            send("POST", "/api/auth/login", {{"email", who.email}, {"password", who.password}}).body);
        if (reply.contains("accessToken"))
            return reply["accessToken"];
        const auto secret = velmora::Base32::decode(who.totpSecret.value_or(""));
        const std::string code = velmora::Totp::code(*secret, velmora::Totp::stepAt(std::time(nullptr)));
        reply = nlohmann::json::parse(
            send("POST", "/api/auth/login/2fa",
                 {{"challengeToken", reply["challengeToken"]}, {"method", "totp"}, {"code", code}})
                .body);
        return reply["accessToken"];
    }
};

Service* service = nullptr;

void removeDataDir() {
    service->server.reset();
    fs::remove_all(service->dir);
}

void checkAnswer(const HttpRequest& req, const HttpResponse& res) {
    if (res.status < 200 || res.status > 599)
        fail("status out of range", req, res);
    const bool json = res.contentType.starts_with("application/json");
    if (res.status < 400) {
        if (json && !nlohmann::json::accept(res.body))
            fail("JSON answer that does not parse", req, res);
        return;
    }
    if (!json)
        fail("error answer that is not JSON", req, res);
    const auto body = nlohmann::json::parse(res.body, nullptr, false);
    if (!body.is_object() || !body.contains("error") || !body["error"].is_string() ||
        !body.contains("message") || !body["message"].is_string())
        fail("error answer without the error shape", req, res);
}

// Splits the input; nothing when it does not even hold a method and a path.
std::optional<HttpRequest> frame(std::string_view in) {
    const auto line = [&in]() -> std::optional<std::string_view> {
        const auto end = in.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        const auto text = in.substr(0, end);
        in.remove_prefix(end + 1);
        return text;
    };
    const auto method = line();
    const auto target = line();
    if (!method || !target || target->empty() || target->front() != '/')
        return std::nullopt;
    HttpRequest::Fields headers;
    while (auto header = line()) {
        if (header->empty())
            break;
        const auto colon = header->find(':');
        if (colon == std::string_view::npos)
            continue;
        std::string value(header->substr(colon + 1));
        value.erase(0, value.find_first_not_of(' '));
        if (value.ends_with("$learner"))
            value.replace(value.size() - 8, 8, service->learnerToken);
        else if (value.ends_with("$admin"))
            value.replace(value.size() - 6, 6, service->adminToken);
        headers.emplace_back(std::string(header->substr(0, colon)), value);
    }
    return HttpRequest::make(std::string(*method), *target, std::move(headers), std::string(in), "127.0.0.1");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    velmora::Log::setQuiet(true);
    service = new Service;
    std::string pattern = (fs::temp_directory_path() / "velmora-fuzz-XXXXXX").string();
    service->dir = ::mkdtemp(pattern.data());
    std::atexit(removeDataDir);
    velmora::ServerOptions options;
    options.dataDir = service->dir;
    options.contentDir = VELMORA_DEMO_CONTENT_DIR;
    options.threads = 2;
    options.passwordCost = {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN};
    service->server = std::make_unique<VelmoraServer>(options);
    const fs::path accounts = fs::path(VELMORA_DEMO_CONTENT_DIR) / "demo-accounts.json";
    velmora::DemoAccounts::ensure(service->server->accounts(), accounts);
    for (const auto& who : velmora::DemoAccounts::read(accounts))
        (who.role == "ADMIN" ? service->adminToken : service->learnerToken) = service->signIn(who);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto req = frame(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!req)
        return -1;
    HttpResponse res;
    service->server->router().dispatch(*req, res);
    checkAnswer(*req, res);
    return 0;
}
