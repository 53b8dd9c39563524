#include "http/request_reader.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/asio/buffer.hpp>
#include <boost/beast/http/error.hpp>

namespace velmora {

namespace http = boost::beast::http;

namespace {

bool served(http::verb method) {
    switch (method) {
    case http::verb::get:
    case http::verb::head:
    case http::verb::post:
    case http::verb::put:
    case http::verb::patch:
    case http::verb::delete_:
    case http::verb::options:
        return true;
    default:
        return false;
    }
}

ApiError unreadable() {
    return ApiError::badRequest("Cererea nu a putut fi citită.");
}

} // namespace

RequestReader::RequestReader(std::size_t maxBodyBytes) {
    parser_.header_limit(std::uint32_t(HeadCheck::maxHeadBytes + 1));
    parser_.body_limit(maxBodyBytes);
}

RequestReader::Progress RequestReader::feed(std::string_view bytes, std::size_t& used) {
    used = 0;
    if (!parser_.is_header_done()) {
        switch (head_.inspect(bytes)) {
        case HeadCheck::Verdict::Incomplete:
            return Progress::NeedMore;
        case HeadCheck::Verdict::TargetTooLong:
            return refuse(ApiError(414, "uri_too_long", "Adresa cererii este prea lungă."));
        case HeadCheck::Verdict::TooLarge:
            return refuse(ApiError(431, "too_many_headers", "Cererea are prea multe antete."));
        case HeadCheck::Verdict::Malformed:
            return refuse(unreadable());
        case HeadCheck::Verdict::Complete:
            break;
        }
    }
    while (used < bytes.size() && !parser_.is_done()) {
        boost::system::error_code ec;
        const std::size_t n = parser_.put(boost::asio::buffer(bytes.data() + used, bytes.size() - used), ec);
        used += n;
        if (ec == http::error::need_more)
            break;
        if (ec)
            return refuseParserError(ec);
        if (parser_.is_header_done() && !framingChecked_) {
            framingChecked_ = true;
            if (auto fault = framingFault())
                return refuse(std::move(*fault));
        }
        if (n == 0)
            break;
    }
    // The whole head is here, so a parser still asking for more of it cannot read it at all.
    if (!parser_.is_header_done())
        return refuse(unreadable());
    return parser_.is_done() ? Progress::Complete : Progress::NeedMore;
}

std::optional<ApiError> RequestReader::framingFault() const {
    const auto& head = parser_.get();
    const std::size_t lengths = head.count(http::field::content_length);
    const bool transferEncoding = head.count(http::field::transfer_encoding) > 0;
    const auto method = head.method();
    if (!served(method))
        return ApiError::badRequest("Metoda cererii nu este cunoscută.");
    // These carry no body here; one that came along would be read as the next request.
    if ((method == http::verb::get || method == http::verb::head || method == http::verb::options) &&
        (transferEncoding || parser_.content_length().value_or(0) > 0))
        return ApiError::badRequest("Această cerere nu poate avea conținut.");
    if (lengths > 1 || (transferEncoding && lengths > 0))
        return unreadable();
    // A chunked body would be read whole before its size is known; clients here always declare it.
    if (transferEncoding || (lengths == 0 && (method == http::verb::post || method == http::verb::put ||
                                              method == http::verb::patch)))
        return ApiError(411, "length_required", "Cererea trebuie să își declare lungimea (Content-Length).");
    return std::nullopt;
}

RequestReader::Progress RequestReader::refuse(ApiError error) {
    refusal_ = std::move(error);
    return Progress::Refused;
}

RequestReader::Progress RequestReader::refuseParserError(const boost::system::error_code& ec) {
    if (ec == http::error::body_limit)
        return refuse(ApiError(413, "payload_too_large", "Cererea este prea mare."));
    if (ec == http::error::header_limit)
        return refuse(ApiError(431, "too_many_headers", "Cererea are prea multe antete."));
    return refuse(unreadable());
}

bool RequestReader::awaitsContinue() const {
    return parser_.is_header_done() && !parser_.is_done() &&
           boost::iequals(parser_.get()[http::field::expect], "100-continue");
}

std::optional<HttpRequest> RequestReader::take(std::string remoteAddr) {
    auto& message = parser_.get();
    HttpRequest::Fields fields;
    for (const auto& field : message)
        fields.emplace_back(std::string(field.name_string()), std::string(field.value()));
    return HttpRequest::make(std::string(message.method_string()), message.target(), std::move(fields),
                             std::move(message.body()), std::move(remoteAddr));
}

} // namespace velmora
