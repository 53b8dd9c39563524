/*
 * Worker threads share one epoll set, and each takes a single event at a time. adopt() registers a
 * socket under a fresh id; a worker that gets its event marks the connection busy, serves what the
 * client sent, then either re-arms the socket or removes and finishes the connection. The map of
 * open connections is guarded by the mutex, which is not held while a request is served. Workers
 * also sweep out idle connections between events, and shutdown() wakes and joins them before the
 * remaining connections are closed.
 */
#include "http/connection_loop.h"

#include "core/api_error.h"
#include "http/router.h"

#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace velmora {

namespace {

// Connection ids start at 1, so an event carrying 0 can only come from the wake descriptor.
constexpr std::uint64_t wakeId = 0;
constexpr auto sweepEvery = std::chrono::milliseconds(500);
constexpr int retryAfterSeconds = 1;

bool readableNow(int sock) {
    pollfd fd{sock, POLLIN, 0};
    // A zero time-out makes this a check that does not wait. A hang-up or error counts too, since
    // poll reports those unasked.
    return ::poll(&fd, 1, 0) > 0;
}

void arm(int epoll, int op, int sock, std::uint64_t id) {
    epoll_event event{};
    // One-shot: after an event the socket stays quiet until it is armed again, so two workers are
    // not handed the same connection.
    event.events = EPOLLIN | EPOLLONESHOT;
    event.data.u64 = id;
    ::epoll_ctl(epoll, op, sock, &event);
}

} // namespace

ConnectionLoop::ConnectionLoop(ConnectionLimits limits, ServeRequest serve)
    : limits_(limits)
    , serveRequest_(std::move(serve))
    , epoll_(::epoll_create1(EPOLL_CLOEXEC))
    , wake_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {
    if (epoll_ < 0 || wake_ < 0)
        throw std::runtime_error("the connection loop cannot be created");
    // Level-triggered and never re-armed: once written, it wakes every worker to stop.
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.u64 = wakeId;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &event);
    for (std::size_t i = 0; i < std::max<std::size_t>(1, limits_.threads); ++i)
        workers_.emplace_back([this] { work(); });
}

ConnectionLoop::~ConnectionLoop() {
    shutdown();
    ::close(epoll_);
    ::close(wake_);
}

void ConnectionLoop::shutdown() {
    // Only the first call gets past this, so the destructor can follow an explicit shutdown().
    if (stopping_.exchange(true))
        return;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(wake_, &one, sizeof one);
    for (auto& worker : workers_)
        worker.join();
    workers_.clear();
    // Swapped out under the lock but destroyed after it is released. adopt() checks stopping_
    // under the same lock, so nothing is added after the swap.
    std::unordered_map<std::uint64_t, Connection> left;
    {
        const std::lock_guard lock(mutex_);
        left.swap(open_);
    }
}

void ConnectionLoop::adopt(int sock) {
    ::fcntl(sock, F_SETFL, ::fcntl(sock, F_GETFL) | O_NONBLOCK);
    // Nagle plus delayed ACK would stall every keep-alive request by ~40 ms.
    const int yes = 1;
    ::setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    // The stream owns the socket from here, so the early return below closes it through the
    // stream's destructor.
    auto stream = std::make_unique<ConnectionStream>(sock, limits_.writeTimeout);
    const std::lock_guard lock(mutex_);
    // Refusals are quick, but a flood of them must not run the process out of descriptors.
    if (stopping_ || open_.size() >= 2 * limits_.maxConnections)
        return;
    const std::uint64_t id = nextId_++;
    Connection& connection = open_[id];
    connection.stream = std::move(stream);
    connection.idleSince = ConnectionStream::Clock::now();
    // The new entry is already counted: with a limit of 512, the 513th connection is flagged, and
    // once 1024 are open further sockets are dropped. The flag is not taken back when others
    // leave.
    connection.overCapacity = open_.size() > limits_.maxConnections;
    // Armed last and under the lock: a worker may get the event at once, and must find the entry
    // complete.
    arm(epoll_, EPOLL_CTL_ADD, sock, id);
}

void ConnectionLoop::work() {
    epoll_event event{};
    while (!stopping_) {
        // The wait is bounded so that the sweep still runs when no socket has anything to report.
        const int ready = ::epoll_wait(epoll_, &event, 1, int(sweepEvery.count()));
        closeIdle();
        if (ready <= 0 || event.data.u64 == wakeId)
            continue;
        const std::uint64_t id = event.data.u64;
        Connection* connection = nullptr;
        {
            const std::lock_guard lock(mutex_);
            const auto found = open_.find(id);
            if (found == open_.end())
                continue;
            connection = &found->second;
            // While busy is set, closeIdle() leaves the entry alone, and adding to an
            // unordered_map does not move its elements, so the pointer holds after the lock is
            // released.
            connection->busy = true;
        }
        const bool keep = serve(*connection);
        std::unique_ptr<ConnectionStream> ended;
        {
            const std::lock_guard lock(mutex_);
            if (keep && !stopping_) {
                connection->busy = false;
                connection->idleSince = ConnectionStream::Clock::now();
                // The one-shot event is spent, so the socket must be armed again. Bytes that
                // arrived in the meantime still raise an event, because the set is
                // level-triggered.
                arm(epoll_, EPOLL_CTL_MOD, connection->stream->socket(), id);
                continue;
            }
            // Taken out of the map under the lock but finished outside it: finish() can wait for
            // the client, and would hold up the other workers.
            ended = std::move(connection->stream);
            open_.erase(id);
        }
        ended->finish();
    }
}

bool ConnectionLoop::serve(Connection& connection) {
    ConnectionStream& stream = *connection.stream;
    if (connection.overCapacity) {
        refuse(stream);
        return false;
    }
    ConnectionStream::setCurrent(&stream);
    bool keep = true;
    // Requests the client sent back to back (already read) are served without going back to epoll.
    do {
        stream.beginRequest(ConnectionStream::Clock::now() + limits_.requestDeadline);
        bool closed = false;
        // The count runs over the connection's whole life, not one visit: with a maximum of 100,
        // the 100th request is served as the last.
        const bool last = ++connection.served >= limits_.keepAliveMaxCount;
        // The order matters: flush() runs only after the handler succeeded, and `closed` is read
        // only after the call that may set it. When the handler fails, what it wrote is still sent
        // by finish().
        keep = serveRequest_(stream, last, closed) && stream.flush() && !closed && !last &&
               !stream.closing() && !stopping_;
    } while (keep && stream.buffered());
    ConnectionStream::setCurrent(nullptr);
    return keep;
}

void ConnectionLoop::refuse(ConnectionStream& stream) {
    // The request is read (its head at least) before the refusal, so the client never sees a
    // connection closed without an answer.
    stream.beginRequest(ConnectionStream::Clock::now() + limits_.requestDeadline);
    char head[4096];
    // What arrives is discarded unparsed. If nothing arrives, there is no request to answer.
    if (stream.read(head, sizeof head) <= 0)
        return;
    const ApiError busy = ApiError::busy(retryAfterSeconds);
    httplib::Response res;
    Router::sendError(res, busy.status(), busy.code(), busy.what());
    stream.answer(busy.status(), "Service Unavailable", res.body,
                  "Retry-After: " + std::to_string(busy.retryAfter()) + "\r\n");
}

void ConnectionLoop::closeIdle() {
    // One worker at a time sweeps, at most every `sweepEvery`.
    const auto now = ConnectionStream::Clock::now();
    const std::int64_t tick =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    std::int64_t due = nextSweep_.load();
    // The exchange picks the sweeper: workers that read the same due time compete, one moves it
    // 500 ms past its own tick, and the others return. Since it starts at 0, the first call
    // sweeps.
    if (tick < due || !nextSweep_.compare_exchange_strong(due, tick + sweepEvery.count()))
        return;
    // Declared before the lock, so the sockets are closed only after the mutex is released.
    std::vector<std::unique_ptr<ConnectionStream>> idle;
    {
        const std::lock_guard lock(mutex_);
        for (auto it = open_.begin(); it != open_.end();) {
            Connection& c = it->second;
            // A connection with bytes waiting has a request (or its close) coming: a worker takes it.
            if (c.busy || now - c.idleSince < limits_.keepAlive || readableNow(c.stream->socket())) {
                ++it;
                continue;
            }
            ::epoll_ctl(epoll_, EPOLL_CTL_DEL, c.stream->socket(), nullptr);
            idle.push_back(std::move(c.stream));
            it = open_.erase(it);
        }
    }
}

} // namespace velmora
