/*
 * Turns requests away by their declared body length and header count, then stops the connection
 * from being read further. refuse judges the headers and marks each answer it rejects with
 * "Connection: close"; afterAnswer later acts on that mark alone, so the response is all the two
 * share. afterAnswer has to come once the answer is written, because it ends the reading of the
 * connection.
 */
#include "http/framing_check.h"

#include "http/connection_stream.h"
#include "http/router.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <netdb.h>
#include <sys/socket.h>

namespace velmora {

namespace {

// Eighteen digits at most, so an accepted value fits a signed 64-bit integer; "+5", "5 " and "1,2"
// each fail on a non-digit.
bool plainNumber(const std::string& value) {
    return !value.empty() && value.size() <= 18 &&
           std::all_of(value.begin(), value.end(), [](unsigned char ch) { return std::isdigit(ch); });
}

// The library files the peer's and its own address among the headers.
std::size_t sentHeaderLines(const httplib::Headers& headers) {
    return std::size_t(std::count_if(headers.begin(), headers.end(), [](const auto& h) {
        return h.first != "REMOTE_ADDR" && h.first != "REMOTE_PORT" && h.first != "LOCAL_ADDR" &&
               h.first != "LOCAL_PORT";
    }));
}

// On failure port keeps the caller's value, so the -1 set in afterAnswer cannot match a real port.
std::string numericHost(const sockaddr_storage& addr, socklen_t len, int& port) {
    char host[NI_MAXHOST], service[NI_MAXSERV];
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&addr), len, host, sizeof host, service,
                      sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
        return {};
    port = std::atoi(service);
    return host;
}

} // namespace

void FramingCheck::afterAnswer(const httplib::Request& req, const httplib::Response& res) {
    // Refusals say "close"; any other connection that says so ends here anyway.
    if (res.get_header_value("Connection") != "close")
        return;
    if (auto* stream = ConnectionStream::current()) {
        stream->closeAfterAnswer();
        return;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_storage local{}, peer{};
        socklen_t localLen = sizeof local, peerLen = sizeof peer;
        // Descriptors that are not connected sockets fail one of these calls: a plain file the
        // first, a listening socket the second.
        if (::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLen) != 0 ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLen) != 0)
            continue;
        int localPort = -1, peerPort = -1;
        if (numericHost(local, localLen, localPort) == req.local_addr && localPort == req.local_port &&
            numericHost(peer, peerLen, peerPort) == req.remote_addr && peerPort == req.remote_port) {
            ::shutdown(fd, SHUT_RD);
            return;
        }
    }
}

bool FramingCheck::refuse(const httplib::Request& req, httplib::Response& res) {
    const auto lengths = req.headers.count("Content-Length");
    const bool chunked = req.has_header("Transfer-Encoding");
    // In this order a request with Transfer-Encoding and no length gets 411, one with both gets
    // 400, and a GET with neither passes.
    if (sentHeaderLines(req.headers) > maxHeaderLines)
        Router::sendError(res, 431, "too_many_headers", "Cererea are prea multe antete.");
    // Without a length the library reads a POST, PUT or PATCH body until the client hangs up, so
    // the request would only end at its deadline.
    else if (lengths == 0 &&
             (chunked || req.method == "POST" || req.method == "PUT" || req.method == "PATCH"))
        Router::sendError(res, 411, "length_required",
                          "Cererea trebuie să își declare lungimea (Content-Length).");
    else if (chunked || lengths > 1 || (lengths == 1 && !plainNumber(req.get_header_value("Content-Length"))))
        Router::sendError(res, 400, "bad_request", "Cererea nu a putut fi citită.");
    else
        return false;
    // Reached by the three refusals only; without this mark afterAnswer would return at once.
    res.set_header("Connection", "close");
    return true;
}

} // namespace velmora
