/*
 * Builds a request from its raw parts and answers lookups on it. make parses the target, gathers
 * the query parameters and then the form fields into one list, and only then moves the parts in;
 * the lookups scan that list, or the headers, in order and take the first match. With "?a=1" and a
 * form body "a=2", param("a") therefore gives "1".
 */
#include "http/http_request.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/url/params_view.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/parse_query.hpp>
#include <boost/url/url_view.hpp>

namespace velmora {

namespace {

void appendParams(const boost::urls::params_view& params, HttpRequest::Fields& out) {
    for (const auto& p : params)
        out.emplace_back(p.key, p.value);
}

// The prefix match lets "; charset=UTF-8" follow the type; the first Content-Type header decides.
bool formPost(const HttpRequest::Fields& headers) {
    for (const auto& [name, value] : headers)
        if (boost::iequals(name, "Content-Type"))
            return boost::istarts_with(value, "application/x-www-form-urlencoded");
    return false;
}

} // namespace

std::optional<HttpRequest> HttpRequest::make(std::string method, std::string_view target, Fields headers,
                                             std::string body, std::string remoteAddr) {
    const auto url = boost::urls::parse_origin_form(target);
    if (!url)
        return std::nullopt;
    HttpRequest req;
    req.path_ = url->path();
    // Forms and queries alike write a space as "+".
    appendParams(url->params(boost::urls::encoding_opts(true)), req.params_);
    // A body that is not a form adds no fields; the handler judges what is missing.
    if (formPost(headers) && boost::urls::parse_query(body))
        appendParams(boost::urls::params_view(body), req.params_);
    // headers and body are still read above, so the moves must come after.
    req.method_ = std::move(method);
    req.target_ = std::string(target);
    req.headers_ = std::move(headers);
    req.body_ = std::move(body);
    req.remoteAddr_ = std::move(remoteAddr);
    return req;
}

std::string HttpRequest::header(std::string_view name) const {
    for (const auto& [existing, value] : headers_)
        if (boost::iequals(existing, name))
            return value;
    return {};
}

// Null means absent, which param flattens to an empty string; hasParam is what tells "a=" from no
// parameter at all. The pointer leads into params_ and is good only while that list is unchanged.
const std::string* HttpRequest::findParam(std::string_view name) const {
    for (const auto& [key, value] : params_)
        if (key == name)
            return &value;
    return nullptr;
}

std::string HttpRequest::param(std::string_view name) const {
    const std::string* value = findParam(name);
    return value ? *value : std::string();
}

bool HttpRequest::hasParam(std::string_view name) const {
    return findParam(name) != nullptr;
}

} // namespace velmora
