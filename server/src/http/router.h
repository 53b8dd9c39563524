#pragma once

#include "http/http_response.h"
#include "http/route_request.h"

#include <functional>
#include <string>
#include <vector>

namespace velmora {

// Matches method and path segment by segment ("{name}" captures one segment) and turns every
// failure into the {"error", "message"} answer: unknown path 404, known path with another method 405.
class Router {
public:
    using Handler = std::function<void(const RouteRequest&, HttpResponse&)>;
    using Check = std::function<void(const RouteRequest&)>;

    void add(std::string method, const std::string& pattern, Handler handler);
    void get(const std::string& pattern, Handler h) { add("GET", pattern, std::move(h)); }
    void post(const std::string& pattern, Handler h) { add("POST", pattern, std::move(h)); }
    void put(const std::string& pattern, Handler h) { add("PUT", pattern, std::move(h)); }
    void patch(const std::string& pattern, Handler h) { add("PATCH", pattern, std::move(h)); }
    void del(const std::string& pattern, Handler h) { add("DELETE", pattern, std::move(h)); }

    // Runs `check` first for every request whose path starts with `prefix`, a known route or not; what it
    // throws is the answer.
    void guard(std::string prefix, Check check);

    void dispatch(const HttpRequest& req, HttpResponse& res) const;
    // Method and pattern of every route, in the order they were added.
    std::vector<std::pair<std::string, std::string>> routes() const;

    static void sendJson(HttpResponse& res, const nlohmann::json& value, int status = 200);
    static void sendError(HttpResponse& res, int status, const std::string& code, const std::string& message);

private:
    struct Route {
        std::string method;
        std::vector<std::string> segments;
        Handler handler;
    };

    static std::vector<std::string> split(const std::string& path);
    static bool match(const Route& route, const std::vector<std::string>& segments,
                      std::vector<std::string>& params);

    struct Guard {
        std::string prefix;
        Check check;
    };

    std::vector<Route> routes_;
    std::vector<Guard> guards_;
};

} // namespace velmora
