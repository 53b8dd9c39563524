#include "learning/learning_routes.h"

#include "core/api_error.h"

#include <charconv>

namespace velmora {

namespace {
// An optional id in the query string; 400 when it is not a number.
std::optional<std::int64_t> queryId(const RouteRequest& req, const char* name) {
    if (!req.http().hasParam(name))
        return std::nullopt;
    const auto text = req.http().param(name);
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        throw ApiError::badRequest(std::string("Parametrul „") + name + "” trebuie să fie un număr.");
    return value;
}
} // namespace

LearningRoutes::LearningRoutes(SessionService& sessions, LearningService& learning, TrainingService& training)
    : sessions_(sessions)
    , learning_(learning)
    , training_(training) {}

void LearningRoutes::install(Router& r) {
    const auto user = [this](const RouteRequest& req) {
        return sessions_.authenticate(req.bearerToken()).userId;
    };
    r.get("/api/learning/{category}/next", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, learning_.next(user(req), req.param(0), queryId(req, "chapterId")));
    });
    r.post("/api/learning/{category}/answers", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, learning_.answer(user(req), req.param(0), req.body()));
    });
    r.get("/api/training/{category}/next", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, training_.next(user(req), req.param(0), queryId(req, "domainId")));
    });
    r.post("/api/training/{category}/answers", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, training_.answer(user(req), req.param(0), req.body()));
    });
    r.get("/api/me/training/{category}", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, training_.overview(user(req), req.param(0)));
    });
}

} // namespace velmora
