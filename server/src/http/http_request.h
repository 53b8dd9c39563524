#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

// One request as the handlers see it, whatever carried it: method, decoded path and parameters,
// headers (names compared without case), body and the peer's address.
class HttpRequest {
public:
    using Fields = std::vector<std::pair<std::string, std::string>>;

    HttpRequest() = default;
    // Nothing when the target is not a path with an optional query, or its escapes are broken.
    static std::optional<HttpRequest> make(std::string method, std::string_view target, Fields headers,
                                           std::string body, std::string remoteAddr);

    const std::string& method() const { return method_; }
    const std::string& target() const { return target_; }
    const std::string& path() const { return path_; }
    const std::string& body() const { return body_; }
    const std::string& remoteAddr() const { return remoteAddr_; }
    const Fields& headers() const { return headers_; }

    // The first header of that name; empty when there is none.
    std::string header(std::string_view name) const;
    // Query parameters, and for a form post the form's fields too.
    std::string param(std::string_view name) const;
    bool hasParam(std::string_view name) const;

private:
    const std::string* findParam(std::string_view name) const;

    std::string method_;
    std::string target_;
    std::string path_;
    Fields params_;
    Fields headers_;
    std::string body_;
    std::string remoteAddr_;
};

} // namespace velmora
