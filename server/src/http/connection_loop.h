#pragma once

#include "http/connection_stream.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <httplib.h>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace velmora {

struct ConnectionLimits {
    std::size_t threads = 64;
    std::size_t maxConnections = 512;
    std::chrono::seconds keepAlive{5};
    std::size_t keepAliveMaxCount = 10000;
    std::chrono::milliseconds requestDeadline{10'000};
    std::chrono::milliseconds writeTimeout{10'000};
};

// Serves accepted connections with a fixed set of threads that are held only while a request is
// read, handled and answered. Idle keep-alive connections wait in an epoll set, not on a thread, so
// any number of them up to `maxConnections` is served; one more is answered 503 with Retry-After.
// An idle connection is closed after `keepAlive`, only between requests.
//
// The HTTP layer's accept loop hands each socket over through enqueue() (as its task queue) and
// shuts the loop down when it stops listening.
class ConnectionLoop : public httplib::TaskQueue {
public:
    // Reads one request from the stream and answers it; false when the connection must end.
    using ServeRequest = std::function<bool(ConnectionStream&, bool closeConnection, bool& connectionClosed)>;

    ConnectionLoop(ConnectionLimits limits, ServeRequest serve);
    ~ConnectionLoop() override;

    // Runs the accept loop's hand-over at once: adopt() only registers the socket.
    void enqueue(std::function<void()> fn) override { fn(); }
    // Lets the requests in progress finish, then closes every connection.
    void shutdown() override;

    void adopt(int sock);

private:
    struct Connection {
        std::unique_ptr<ConnectionStream> stream;
        ConnectionStream::Clock::time_point idleSince;
        std::size_t served = 0;
        bool busy = false;
        bool overCapacity = false;
    };

    void work();
    // Serves the requests the client has sent; false when the connection must end.
    bool serve(Connection& connection);
    void refuse(ConnectionStream& stream);
    void closeIdle();

    ConnectionLimits limits_;
    ServeRequest serveRequest_;
    int epoll_ = -1;
    int wake_ = -1;
    std::mutex mutex_;
    std::unordered_map<std::uint64_t, Connection> open_;
    std::uint64_t nextId_ = 1;
    std::atomic<bool> stopping_{false};
    std::atomic<std::int64_t> nextSweep_{0};
    std::vector<std::thread> workers_;
};

} // namespace velmora
