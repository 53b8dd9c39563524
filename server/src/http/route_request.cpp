#include "http/route_request.h"

#include "core/api_error.h"
#include "http/json_body.h"

#include <charconv>

namespace velmora {

RouteRequest::RouteRequest(const HttpRequest& http, std::vector<std::string> params)
    : http_(http)
    , params_(std::move(params)) {}

std::int64_t RouteRequest::idParam(std::size_t index) const {
    const std::string& text = param(index);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value <= 0)
        throw ApiError::notFound();
    return value;
}

void RouteRequest::requireJsonType() const {
    // A web page may post a form or plain text to another site without asking; JSON it may not.
    if (!http_.body().empty() && !JsonBody::jsonContentType(http_.header("Content-Type")))
        throw ApiError(415, "unsupported_media_type", "Cererea trebuie trimisă ca JSON (application/json).");
}

const nlohmann::json& RouteRequest::body() const {
    if (!body_) {
        requireJsonType();
        body_ = JsonBody::parseObject(http_.body());
    }
    return *body_;
}

nlohmann::json RouteRequest::anyBody() const {
    requireJsonType();
    return JsonBody::parseValue(http_.body());
}

std::string RouteRequest::bearerToken() const {
    const std::string header = http_.header("Authorization");
    constexpr std::string_view prefix = "Bearer ";
    if (header.size() <= prefix.size() || header.compare(0, prefix.size(), prefix) != 0)
        return {};
    return header.substr(prefix.size());
}

} // namespace velmora
