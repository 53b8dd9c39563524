#pragma once

#include "http/http_request.h"
#include "http/http_response.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>

namespace velmora {

using HttpHandler = std::function<void(const HttpRequest&, HttpResponse&)>;

struct HttpLimits {
    // Threads serving connections; each connection stays on one, which is busy only while it runs a
    // handler.
    std::size_t threads = 64;
    std::size_t maxConnections = 512;
    // Connections one client address may hold at once.
    std::size_t maxConnectionsPerClient = 384;
    std::size_t maxBodyBytes = 64 * 1024;
    // An idle keep-alive connection is closed after this (between requests, never during one).
    std::chrono::milliseconds keepAlive{5'000};
    // Whole time a request's head and body may take to arrive, counted from its first byte; a TLS
    // handshake has the same.
    std::chrono::milliseconds requestDeadline{10'000};
    std::chrono::milliseconds writeTimeout{10'000};
    std::size_t keepAliveMaxCount = 10'000;
};

// What one of the service's threads carries: its open connections, and whether it runs a handler.
struct ThreadLoad {
    std::atomic<int> connections{0};
    std::atomic<bool> handling{false};
};

} // namespace velmora
