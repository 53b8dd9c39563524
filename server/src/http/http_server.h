#pragma once

#include "http/http_limits.h"

#include <memory>
#include <string>

namespace velmora {

// The service's HTTP/1.1 edge, plain or TLS: accepts connections and serves each one
// asynchronously on one of `limits.threads` threads, so waiting for a slow or idle client holds no
// thread; a thread is busy only while it runs a handler.
class HttpServer {
public:
    // Throws std::runtime_error when the certificate or its key cannot be read.
    HttpServer(HttpLimits limits, HttpHandler handler, const std::string& tlsCert = {},
               const std::string& tlsKey = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    // Answers the port bound (useful with port 0), or -1 when the address cannot be bound.
    int bind(const std::string& host, int port);
    // Serves until stop(); returns once the requests being handled are answered.
    void run();
    void stop();
    bool running() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace velmora
