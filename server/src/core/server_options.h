#pragma once

#include "core/clock.h"

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace velmora {

// Argon2id cost. The defaults are libsodium's interactive limits (t=2, m=64 MiB).
struct PasswordCost {
    unsigned long long opsLimit = 2;
    std::size_t memLimit = 64u * 1024 * 1024;
};

struct ServerOptions {
    std::filesystem::path dataDir;
    std::filesystem::path contentDir;
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string tlsCert;
    std::string tlsKey;
    std::size_t threads = 64;
    std::size_t maxBodyBytes = 64 * 1024;
    // Connections open at once; one more is answered 503 and closed.
    std::size_t maxConnections = 512;
    // Connections one client address may hold at once: three quarters, so one client never takes all.
    std::size_t maxConnectionsPerClient = 384;
    // An idle keep-alive connection is closed after this (between requests, never during one).
    std::chrono::seconds keepAlive{5};
    // Whole time a request's headers and body may take to arrive, counted from its first byte.
    std::chrono::milliseconds requestDeadline{10'000};
    // Password hashes run at once (0: one per core, at least 2) and callers that may wait for a turn
    // (0: an eighth of the threads); past both, sign-ins are answered 503.
    std::size_t hashesAtOnce = 0;
    std::size_t hashesWaiting = 0;
    std::shared_ptr<const Clock> clock; // system clock when empty
    // Only tests lower this; the command line has no way to reach it.
    PasswordCost passwordCost;
};

} // namespace velmora
