#pragma once

#include "http/connection_registry.h"
#include "http/http_limits.h"

#include <boost/asio/awaitable.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <cstdint>
#include <memory>
#include <string>

namespace velmora {

// One client connection, plain or TLS, served by one coroutine on one of the service's threads:
// reads each request (waiting costs no thread), runs its handler, writes the answer. A request has one
// deadline for its whole arrival; a late one is answered 408, an idle connection just ends.
template <class Stream> class HttpConnection : public std::enable_shared_from_this<HttpConnection<Stream>> {
public:
    // `load` counts the connections of this one's thread; it is decreased when the connection ends.
    HttpConnection(Stream stream, const HttpLimits& limits, const HttpHandler& handler,
                   ConnectionRegistry& registry, ThreadLoad& load, std::uint64_t id, std::string address);

    static boost::asio::awaitable<void> serve(std::shared_ptr<HttpConnection> self);

private:
    enum class Read { Request, Closed, Refused };

    boost::asio::awaitable<bool> handshake();
    boost::asio::awaitable<void> serveRequests();
    boost::asio::awaitable<Read> read(HttpRequest& request, HttpResponse& refusal);
    boost::asio::awaitable<bool> write(HttpResponse& response, bool head, bool keepAlive);
    boost::asio::awaitable<void> refuseBusy();
    // Sends nothing more, then reads (and drops) what the client still sends for a moment, so the
    // close does not reset an answer it has not read yet.
    boost::asio::awaitable<void> finish();
    void handle(const HttpRequest& request, HttpResponse& response);
    // From any thread: ends the connection while it waits or reads.
    void interrupt();
    // Cancels what the connection waits for once `within` has passed.
    void arm(std::chrono::milliseconds within);
    void waitForDeadline();
    boost::asio::ip::tcp::socket& socket();

    Stream stream_;
    const HttpLimits& limits_;
    const HttpHandler& handler_;
    ConnectionRegistry& registry_;
    ThreadLoad& load_;
    std::uint64_t id_;
    std::string address_;
    boost::beast::flat_buffer buffer_;
    boost::asio::steady_timer deadline_;
    std::chrono::steady_clock::time_point deadlineAt_;
    bool waiting_ = false;
    bool expired_ = false;
    bool keepAlive_ = true;
};

} // namespace velmora
