#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace velmora::testing {

// A plain TCP connection to the test server, for requests the HTTP client would never send.
class RawConnection {
public:
    // `from` is the loopback address the connection comes from, for a second client's requests.
    explicit RawConnection(const std::string& url, const char* from = "127.0.0.1") {
        const int port = std::stoi(url.substr(url.rfind(':') + 1));
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        ::inet_pton(AF_INET, from, &own.sin_addr);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&own), sizeof own);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(std::uint16_t(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~RawConnection() { ::close(fd_); }

    bool connected() const { return connected_; }
    // False once the server has closed its side.
    bool write(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const auto n = ::send(fd_, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return false;
            sent += std::size_t(n);
        }
        return true;
    }
    bool answerWaiting() {
        pollfd p{fd_, POLLIN, 0};
        return ::poll(&p, 1, 0) == 1;
    }
    // The status line and the JSON body of one answer; what follows it waits for the next call.
    std::pair<int, nlohmann::json> readAnswer() {
        std::string text = std::exchange(pending_, {});
        char buf[4096];
        pollfd p{fd_, POLLIN, 0};
        std::size_t end = answerEnd(text);
        while (end == std::string::npos && ::poll(&p, 1, 5000) == 1) {
            const auto n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0)
                break;
            text.append(buf, std::size_t(n));
            end = answerEnd(text);
        }
        if (end != std::string::npos) {
            pending_ = text.substr(end);
            text.resize(end);
        }
        if (text.size() < 12)
            return {0, nlohmann::json::object()};
        const auto body = text.substr(text.find("\r\n\r\n") + 4);
        const auto parsed = nlohmann::json::parse(body, nullptr, false);
        return {std::stoi(text.substr(9, 3)), parsed.is_object() ? parsed : nlohmann::json::object()};
    }

    // One JSON request on a connection of its own; the status and the JSON body of its answer.
    std::pair<int, nlohmann::json> post(const std::string& path, const nlohmann::json& body) {
        const std::string text = body.dump();
        write("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
              "Content-Length: " + std::to_string(text.size()) + "\r\nConnection: close\r\n\r\n" + text);
        return readAnswer();
    }

private:
    // Where the first whole answer in `text` ends, if it has arrived.
    static std::size_t answerEnd(const std::string& text) {
        const auto headEnd = text.find("\r\n\r\n");
        const auto lengthAt = text.find("Content-Length: ");
        if (headEnd == std::string::npos || lengthAt == std::string::npos || lengthAt > headEnd)
            return std::string::npos;
        const auto end = headEnd + 4 + std::stoul(text.substr(lengthAt + 16));
        return text.size() >= end ? end : std::string::npos;
    }

    std::string pending_;
    int fd_ = -1;
    bool connected_ = false;
};

} // namespace velmora::testing
