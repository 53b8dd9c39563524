/*
 * Puts a buffered reader and writer over a non-blocking socket for the HTTP layer. beginRequest()
 * sets the deadline, read() serves from the buffer and refills it through fill(), and write()
 * gathers output until flush() sends it. If the deadline passes in the middle of a request, fill()
 * sends the 408 itself and marks the stream expired, after which reads and writes fail for good.
 * finish() comes last, before the destructor closes the socket.
 */
#include "http/connection_stream.h"

#include "http/router.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace velmora {

namespace {

thread_local ConnectionStream* currentStream = nullptr;

// Answers are gathered and sent in one go: headers and body as one packet, not two.
constexpr std::size_t flushAt = 64 * 1024;
// How long, and how much, a closing connection still reads of what the client sends.
constexpr auto lingerTime = std::chrono::milliseconds(200);
constexpr std::size_t lingerBytes = 256 * 1024;

// Asks for numeric forms, so no name lookup takes place. On failure the outputs are left as they
// were, which for the constructor means an empty address and port 0.
void numericAddress(const sockaddr_storage& addr, socklen_t len, std::string& ip, int& port) {
    char host[NI_MAXHOST], service[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&addr), len, host, sizeof host, service,
                      sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return;
    ip = host;
    port = std::atoi(service);
}

} // namespace

ConnectionStream::ConnectionStream(int sock, std::chrono::milliseconds writeTimeout)
    : sock_(sock)
    , writeTimeout_(writeTimeout)
    , buffer_(16 * 1024) {
    sockaddr_storage addr{};
    socklen_t len = sizeof addr;
    if (::getpeername(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        numericAddress(addr, len, remoteIp_, remotePort_);
    // The length is both input and output: getpeername() may have shrunk it to the peer address's
    // size, so it is set again.
    len = sizeof addr;
    if (::getsockname(sock_, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        numericAddress(addr, len, localIp_, localPort_);
}

ConnectionStream::~ConnectionStream() {
    ::close(sock_);
}

ConnectionStream* ConnectionStream::current() {
    return currentStream;
}

void ConnectionStream::setCurrent(ConnectionStream* stream) {
    currentStream = stream;
}

void ConnectionStream::beginRequest(Clock::time_point deadline) {
    deadline_ = deadline;
    // Buffered bytes are kept, since they may be the start of this request. Only the flag is
    // cleared, so that silence after an earlier answer does not earn a 408.
    started_ = false;
}

bool ConnectionStream::waitFor(short events, Clock::time_point until) const {
    pollfd fd{sock_, events, 0};
    for (;;) {
        // Rounded up because poll takes whole milliseconds: 0.4 ms left becomes 1, not 0. A time
        // already past is raised to 0, which checks once, whereas a negative value would wait
        // without limit.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now());
        const int ready = ::poll(&fd, 1, int(std::max<std::int64_t>(0, left.count())));
        if (ready > 0)
            return true;
        // A signal only interrupts the wait; the loop goes round with the remaining time worked
        // out afresh.
        if (ready == 0 || errno != EINTR)
            return false;
    }
}

// Must be called only when the buffer is used up, as read() ensures, because new data overwrites
// it from the start.
bool ConnectionStream::fill() {
    for (;;) {
        const ssize_t n = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
        if (n > 0) {
            begin_ = 0;
            end_ = std::size_t(n);
            return true;
        }
        if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK))
            return false;
        if (errno == EINTR)
            continue;
        // More of the request is on its way. A client that writes headers and body apart with Nagle holds
        // the body back until what it sent is acknowledged: acknowledge it now, not when the delayed-ACK
        // timer fires (up to 40 ms later).
        const int yes = 1;
        ::setsockopt(sock_, IPPROTO_TCP, TCP_QUICKACK, &yes, sizeof yes);
        if (!waitFor(POLLIN, deadline_)) {
            // waitFor() also fails when poll itself does. With time still left this is no
            // time-out, so no 408 is sent.
            if (Clock::now() < deadline_)
                return false;
            // A request begun and not finished in time is answered; a silent connection just ends.
            if (started_) {
                httplib::Response res;
                Router::sendError(res, 408, "request_timeout", "Cererea nu a sosit întreagă la timp.");
                answer(408, "Request Timeout", res.body);
            }
            expired_ = true;
            return false;
        }
    }
}

bool ConnectionStream::is_readable() const {
    return buffered() || waitFor(POLLIN, deadline_);
}

bool ConnectionStream::is_writable() const {
    return !expired_ && waitFor(POLLOUT, Clock::now() + writeTimeout_);
}

ssize_t ConnectionStream::read(char* ptr, size_t size) {
    // The client's close, an error and a passed deadline all come out as -1.
    if (expired_ || (!buffered() && !fill()))
        return -1;
    // Hands out no more than is buffered: with 300 bytes there and room for 4096, the caller gets
    // 300 and has to ask again.
    const std::size_t n = std::min(size, end_ - begin_);
    std::memcpy(ptr, buffer_.data() + begin_, n);
    begin_ += n;
    started_ = true;
    return ssize_t(n);
}

ssize_t ConnectionStream::write(const char* ptr, size_t size) {
    // Once the time-out answer is out, the HTTP layer's own refusal must not follow it.
    if (expired_)
        return -1;
    out_.append(ptr, size);
    if (out_.size() >= flushAt && !flush())
        return -1;
    return ssize_t(size);
}

bool ConnectionStream::flush() {
    std::size_t done = 0;
    // Set once for the whole flush; a partial send does not renew it.
    const auto until = Clock::now() + writeTimeout_;
    while (done < out_.size()) {
        // Without MSG_NOSIGNAL, sending to a client that has gone would raise SIGPIPE, which by
        // default ends the process. A send may also take only part: of 10000 bytes 6000 may go,
        // and the next round starts at 6000.
        const ssize_t n = ::send(sock_, out_.data() + done, out_.size() - done, MSG_NOSIGNAL);
        if (n > 0)
            done += std::size_t(n);
        else if (n < 0 && errno == EINTR)
            continue;
        else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && waitFor(POLLOUT, until))
            continue;
        else {
            // The rest is discarded, so a later flush() cannot send again bytes that have already
            // left.
            out_.clear();
            return false;
        }
    }
    out_.clear();
    return true;
}

void ConnectionStream::get_remote_ip_and_port(std::string& ip, int& port) const {
    ip = remoteIp_;
    port = remotePort_;
}

void ConnectionStream::get_local_ip_and_port(std::string& ip, int& port) const {
    ip = localIp_;
    port = localPort_;
}

bool ConnectionStream::answer(int status, const std::string& reason, const std::string& json,
                              const std::string& extraHeaders) {
    closing_ = true;
    // Appended behind whatever is still unsent, so earlier output goes first. Content-Length needs
    // bytes, and size() counts bytes, so letters encoded in several bytes come out right.
    out_ += "HTTP/1.1 " + std::to_string(status) + " " + reason +
            "\r\nContent-Type: application/json; charset=utf-8\r\nContent-Length: " +
            std::to_string(json.size()) + "\r\n" + extraHeaders + "Connection: close\r\n\r\n" + json;
    return flush();
}

void ConnectionStream::finish() {
    if (!flush())
        return;
    ::shutdown(sock_, SHUT_WR);
    const auto until = Clock::now() + lingerTime;
    std::size_t dropped = 0;
    // The two limits cover different clients: the time bounds the waiting for one that pauses, the
    // byte count stops one that keeps sending.
    while (dropped < lingerBytes) {
        // Reuses the read buffer, overwriting any unread request bytes, so no request can be read
        // after this.
        const ssize_t n = ::recv(sock_, buffer_.data(), buffer_.size(), 0);
        if (n > 0)
            dropped += std::size_t(n);
        else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) ||
                 (errno != EINTR && !waitFor(POLLIN, until)))
            return;
    }
}

} // namespace velmora
