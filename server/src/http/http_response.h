#pragma once

#include <string>
#include <utility>
#include <vector>

namespace velmora {

// The answer a handler writes: status, extra headers, body and its type.
struct HttpResponse {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::string contentType;

    // Replaces a header of the same name (compared without case).
    void setHeader(std::string name, std::string value);
    void setContent(std::string content, std::string type);
};

} // namespace velmora
