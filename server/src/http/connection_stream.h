#pragma once

#include <chrono>
#include <httplib.h>
#include <string>
#include <vector>

namespace velmora {

// One accepted connection as the HTTP layer reads and writes it. Reading a request has one deadline
// for the whole request (headers and body), not a time-out per read, so a client trickling bytes
// cannot hold the connection; when it passes, the client is answered 408 and the connection ends.
class ConnectionStream : public httplib::Stream {
public:
    using Clock = std::chrono::steady_clock;

    ConnectionStream(int sock, std::chrono::milliseconds writeTimeout);
    ~ConnectionStream() override;
    ConnectionStream(const ConnectionStream&) = delete;
    ConnectionStream& operator=(const ConnectionStream&) = delete;

    bool is_readable() const override;
    bool is_writable() const override;
    ssize_t read(char* ptr, size_t size) override;
    ssize_t write(const char* ptr, size_t size) override;
    void get_remote_ip_and_port(std::string& ip, int& port) const override;
    void get_local_ip_and_port(std::string& ip, int& port) const override;
    socket_t socket() const override { return sock_; }

    // The next request must have arrived whole by `deadline`.
    void beginRequest(Clock::time_point deadline);
    // Bytes of a following (pipelined) request are already read.
    bool buffered() const { return begin_ < end_; }
    bool expired() const { return expired_; }
    // Sends what the HTTP layer wrote for this answer; false when the client is gone.
    bool flush();

    // The answer being written ends the connection (it said "Connection: close").
    void closeAfterAnswer() { closing_ = true; }
    bool closing() const { return closing_; }

    // Writes a whole answer of our own (status line, headers, body) outside the HTTP layer.
    bool answer(int status, const std::string& reason, const std::string& json,
                const std::string& extraHeaders = {});
    // Ends the connection politely: sends what is written, then reads (and drops) what the client is
    // still sending for a moment, so the close does not reset an answer the client has not read.
    void finish();

    // The connection the calling thread is serving, if any.
    static ConnectionStream* current();
    static void setCurrent(ConnectionStream* stream);

private:
    bool fill();
    bool waitFor(short events, Clock::time_point until) const;

    int sock_;
    std::chrono::milliseconds writeTimeout_;
    std::string remoteIp_;
    int remotePort_ = 0;
    std::string localIp_;
    int localPort_ = 0;
    std::vector<char> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::string out_;
    Clock::time_point deadline_;
    bool started_ = false;
    bool expired_ = false;
    bool closing_ = false;
};

} // namespace velmora
