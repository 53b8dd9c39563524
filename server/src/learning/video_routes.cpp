#include "learning/video_routes.h"

#include "core/api_error.h"

#include <charconv>

namespace velmora {

namespace {
std::int64_t chapterParam(const RouteRequest& req) {
    const auto text = req.http().param("chapterId");
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        throw ApiError::badRequest("Parametrul „chapterId” trebuie să fie numărul capitolului.");
    return value;
}
} // namespace

VideoRoutes::VideoRoutes(SessionService& sessions, VideoService& videos)
    : sessions_(sessions)
    , videos_(videos) {}

void VideoRoutes::install(Router& r) {
    const auto user = [this](const RouteRequest& req) {
        return sessions_.authenticate(req.bearerToken()).userId;
    };
    r.get("/api/video/{category}/chapters", [this, user](const RouteRequest& req, HttpResponse& res) {
        user(req);
        Router::sendJson(res, videos_.chapters(req.param(0)));
    });
    r.get("/api/video/{category}/learn", [this, user](const RouteRequest& req, HttpResponse& res) {
        user(req);
        Router::sendJson(res, videos_.learn(req.param(0), chapterParam(req)));
    });
    r.get("/api/video/{category}/questions", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, videos_.questions(user(req), req.param(0), chapterParam(req)));
    });
    r.post("/api/video/{category}/answers", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, videos_.answer(user(req), req.param(0), req.body()));
    });
}

} // namespace velmora
