#include "http/router.h"

#include "core/api_error.h"
#include "core/log.h"

namespace velmora {

namespace {
// Runs one step of a request; a failure becomes the answer. False when it failed.
template <typename Step> bool succeeds(const HttpRequest& req, HttpResponse& res, Step&& step) {
    try {
        step();
        return true;
    } catch (const ApiError& e) {
        Router::sendError(res, e.status(), e.code(), e.what());
        if (e.retryAfter() > 0)
            res.setHeader("Retry-After", std::to_string(e.retryAfter()));
    } catch (const std::exception& e) {
        Log::error(std::string("request ") + req.method() + " " + req.path() + " failed: " + e.what());
        Router::sendError(res, 500, "internal", "A apărut o eroare pe server. Încearcă din nou.");
    }
    return false;
}
} // namespace

void Router::guard(std::string prefix, Check check) {
    guards_.push_back({std::move(prefix), std::move(check)});
}

void Router::add(std::string method, const std::string& pattern, Handler handler) {
    routes_.push_back({std::move(method), split(pattern), std::move(handler)});
}

std::vector<std::string> Router::split(const std::string& path) {
    std::vector<std::string> out;
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        out.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

bool Router::match(const Route& route, const std::vector<std::string>& segments,
                   std::vector<std::string>& params) {
    // A last segment "{name...}" captures the rest of the path, slashes included.
    const bool rest = !route.segments.empty() && route.segments.back().ends_with("...}");
    const std::size_t fixed = rest ? route.segments.size() - 1 : route.segments.size();
    if (rest ? segments.size() <= fixed : segments.size() != fixed)
        return false;
    params.clear();
    for (std::size_t i = 0; i < fixed; ++i) {
        const std::string& expected = route.segments[i];
        if (expected.size() > 2 && expected.front() == '{' && expected.back() == '}') {
            if (segments[i].empty())
                return false;
            params.push_back(segments[i]);
        } else if (expected != segments[i]) {
            return false;
        }
    }
    if (rest) {
        std::string tail;
        for (std::size_t i = fixed; i < segments.size(); ++i)
            tail += (i == fixed ? "" : "/") + segments[i];
        params.push_back(std::move(tail));
    }
    return true;
}

void Router::dispatch(const HttpRequest& req, HttpResponse& res) const {
    for (const Guard& g : guards_)
        if (req.path().starts_with(g.prefix) && !succeeds(req, res, [&] { g.check(RouteRequest(req, {})); }))
            return;
    const auto segments = split(req.path());
    std::vector<std::string> params;
    std::string allowed;
    const std::string method = req.method() == "HEAD" ? "GET" : req.method();
    for (const Route& route : routes_) {
        if (!match(route, segments, params))
            continue;
        if (route.method != method) {
            allowed += (allowed.empty() ? "" : ", ") + route.method;
            continue;
        }
        succeeds(req, res, [&] { route.handler(RouteRequest(req, std::move(params)), res); });
        return;
    }
    if (!allowed.empty()) {
        res.setHeader("Allow", allowed);
        sendError(res, 405, "method_not_allowed", "Metoda nu este permisă pentru această adresă.");
        return;
    }
    sendError(res, 404, "not_found", "Adresa cerută nu există.");
}

std::vector<std::pair<std::string, std::string>> Router::routes() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Route& route : routes_) {
        std::string pattern;
        for (const std::string& segment : route.segments)
            pattern += "/" + segment;
        out.emplace_back(route.method, pattern);
    }
    return out;
}

void Router::sendJson(HttpResponse& res, const nlohmann::json& value, int status) {
    res.status = status;
    res.setContent(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
                   "application/json; charset=utf-8");
}

void Router::sendError(HttpResponse& res, int status, const std::string& code, const std::string& message) {
    sendJson(res, {{"error", code}, {"message", message}}, status);
}

} // namespace velmora
