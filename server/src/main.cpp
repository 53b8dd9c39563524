#include "app/velmora_server.h"
#include "auth/demo_accounts.h"
#include "core/log.h"

#include <csignal>
#include <cstdio>
#include <iostream>
#include <pthread.h>
#include <string>
#include <thread>
#include <vector>

#ifndef VELMORA_CONTENT_DIR
#define VELMORA_CONTENT_DIR "content"
#endif

namespace {

constexpr const char* usage =
    "Folosire:\n"
    "  velmora-server --data DIR --listen HOST:PORT [--demo] [--content DIR] [--tls-cert F --tls-key F]\n"
    "  velmora-server --data DIR [--content DIR] create-passwordless-user EMAIL NUME\n";

struct CommandLine {
    velmora::ServerOptions options;
    bool demo = false;
    std::vector<std::string> command;
};

[[noreturn]] void fail(const std::string& message) {
    std::cerr << "velmora-server: " << message << "\n" << usage;
    std::exit(2);
}

void parseListen(const std::string& value, velmora::ServerOptions& options) {
    const auto colon = value.rfind(':');
    if (colon == std::string::npos)
        fail("--listen cere HOST:PORT, de exemplu 127.0.0.1:8787");
    std::string host = value.substr(0, colon);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        host = host.substr(1, host.size() - 2);
    options.host = host.empty() ? "127.0.0.1" : host;
    try {
        std::size_t used = 0;
        options.port = std::stoi(value.substr(colon + 1), &used);
        if (used != value.size() - colon - 1 || options.port < 0 || options.port > 65535)
            throw std::out_of_range("port");
    } catch (const std::exception&) {
        fail("portul din --listen nu este valid: " + value);
    }
}

CommandLine parse(int argc, char** argv) {
    CommandLine cl;
    cl.options.contentDir = VELMORA_CONTENT_DIR;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                fail(arg + " cere o valoare");
            return argv[++i];
        };
        if (arg == "--data")
            cl.options.dataDir = value();
        else if (arg == "--listen")
            parseListen(value(), cl.options);
        else if (arg == "--content")
            cl.options.contentDir = value();
        else if (arg == "--tls-cert")
            cl.options.tlsCert = value();
        else if (arg == "--tls-key")
            cl.options.tlsKey = value();
        else if (arg == "--demo")
            cl.demo = true;
        else if (arg == "--help" || arg == "-h") {
            std::cout << usage;
            std::exit(0);
        } else if (!arg.starts_with("--"))
            cl.command.push_back(arg);
        else
            fail("opțiune necunoscută: " + arg);
    }
    if (cl.options.dataDir.empty())
        fail("lipsește --data DIR");
    if (cl.options.tlsCert.empty() != cl.options.tlsKey.empty())
        fail("--tls-cert și --tls-key merg împreună");
    return cl;
}

int createPasswordlessUser(velmora::VelmoraServer& server, const std::vector<std::string>& command) {
    if (command.size() != 3)
        fail("create-passwordless-user cere EMAIL și NUME");
    auto& accounts = server.accounts();
    const auto id = accounts.ensureAccount(command[1], command[2], std::nullopt, "USER");
    std::cout << accounts.openAdministrativeSession(id) << std::endl;
    return 0;
}

int serve(velmora::VelmoraServer& server, const CommandLine& cl) {
    // Signals go to one waiting thread; the request threads never see them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    server.bind();
    if (cl.demo) {
        for (const auto& line :
             velmora::DemoAccounts::ensure(server.accounts(), cl.options.contentDir / "demo-accounts.json"))
            std::cout << "Cont demo " << line << "\n";
    }
    std::cout << "velmora-server listening on " << server.url() << std::endl;

    std::thread waiter([&server, signals] {
        int received = 0;
        sigwait(&signals, &received);
        velmora::Log::info(std::string("received ") + (received == SIGINT ? "SIGINT" : "SIGTERM") +
                           ", stopping after the requests in progress");
        server.stop();
    });
    server.run();
    // run() also returns when listening fails; wake the waiter so it can be joined.
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    velmora::Log::info("stopped");
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);
    const CommandLine cl = parse(argc, argv);
    if (!cl.command.empty() && cl.command[0] != "create-passwordless-user")
        fail("comandă necunoscută: " + cl.command[0]);
    try {
        velmora::VelmoraServer server(cl.options);
        return cl.command.empty() ? serve(server, cl) : createPasswordlessUser(server, cl.command);
    } catch (const std::exception& e) {
        std::cerr << "velmora-server: " << e.what() << std::endl;
        return 1;
    }
}
