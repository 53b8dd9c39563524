#pragma once

#include "http/http_request.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace velmora {

// What a route handler sees: the HTTP request plus the captured path parameters.
class RouteRequest {
public:
    RouteRequest(const HttpRequest& http, std::vector<std::string> params);

    const HttpRequest& http() const { return http_; }
    const std::string& param(std::size_t index) const { return params_.at(index); }
    // The path parameter as a positive id; 404 when it is not one.
    std::int64_t idParam(std::size_t index) const;
    const std::string& ip() const { return http_.remoteAddr(); }
    // The JSON body as an object (parsed once).
    const nlohmann::json& body() const;
    // The JSON body as any value (an array, for instance), read with the same checks.
    nlohmann::json anyBody() const;
    std::string bearerToken() const;

private:
    void requireJsonType() const;

    const HttpRequest& http_;
    std::vector<std::string> params_;
    mutable std::optional<nlohmann::json> body_;
};

} // namespace velmora
