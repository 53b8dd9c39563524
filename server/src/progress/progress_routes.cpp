#include "progress/progress_routes.h"

#include "core/api_error.h"

#include <charconv>

namespace velmora {

namespace {
int daysParam(const RouteRequest& req) {
    if (!req.http().hasParam("days"))
        return 30;
    const auto text = req.http().param("days");
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw ApiError::badRequest("Parametrul „days” trebuie să fie un număr.");
    return value;
}
} // namespace

ProgressRoutes::ProgressRoutes(SessionService& sessions, ProgressService& progress)
    : sessions_(sessions)
    , progress_(progress) {}

void ProgressRoutes::install(Router& r) {
    const auto user = [this](const RouteRequest& req) {
        return sessions_.authenticate(req.bearerToken()).userId;
    };
    r.get("/api/me/progress/{category}", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, progress_.progress(user(req), req.param(0)));
    });
    r.get("/api/me/progress/{category}/history", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, progress_.history(user(req), req.param(0), daysParam(req)));
    });
    r.get("/api/me/goals/{category}", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, progress_.goals(user(req), req.param(0)));
    });
    r.put("/api/me/goals/{category}", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, progress_.setGoals(user(req), req.param(0), req.body()));
    });
}

} // namespace velmora
