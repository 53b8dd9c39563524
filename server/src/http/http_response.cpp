/*
 * Fills in an answer's headers and body; setHeader overwrites the first entry with an equal name
 * and otherwise appends, so names set through it stay unique.
 */
#include "http/http_response.h"

#include <boost/algorithm/string/predicate.hpp>

namespace velmora {

void HttpResponse::setHeader(std::string name, std::string value) {
    for (auto& [existing, old] : headers)
        if (boost::iequals(existing, name)) {
            old = std::move(value);
            return;
        }
    headers.emplace_back(std::move(name), std::move(value));
}

void HttpResponse::setContent(std::string content, std::string type) {
    body = std::move(content);
    contentType = std::move(type);
}

} // namespace velmora
