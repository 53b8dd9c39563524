#pragma once

#include "core/api_error.h"
#include "http/head_check.h"
#include "http/http_request.h"

#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/string_body.hpp>
#include <optional>
#include <string_view>

namespace velmora {

// Turns the bytes of one request, as they arrive, into an HttpRequest, refusing it as soon as the
// bytes show it must be: the head is judged before the parser stores it, the body's framing once
// the head is read and before any of the body, the body's size while it is read.
class RequestReader {
public:
    enum class Progress { NeedMore, Complete, Refused };

    explicit RequestReader(std::size_t maxBodyBytes);

    // Reads from `bytes` (all that arrived and was not used yet); `used` tells how much it took.
    Progress feed(std::string_view bytes, std::size_t& used);
    // After Refused: the answer to give. The connection must end after it.
    const ApiError& refusal() const { return *refusal_; }
    // After Complete: the request (nothing when its target cannot be read).
    std::optional<HttpRequest> take(std::string remoteAddr);
    bool keepAlive() const { return parser_.keep_alive(); }
    // The head is read, it asked for "100 Continue" and the body is still to come.
    bool awaitsContinue() const;

private:
    Progress refuse(ApiError error);
    Progress refuseParserError(const boost::system::error_code& ec);
    // The body's framing, judged from the head alone.
    std::optional<ApiError> framingFault() const;

    boost::beast::http::request_parser<boost::beast::http::string_body> parser_;
    HeadCheck head_;
    std::optional<ApiError> refusal_;
    bool framingChecked_ = false;
};

} // namespace velmora
