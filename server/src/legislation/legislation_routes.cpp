#include "legislation/legislation_routes.h"

#include "core/api_error.h"

namespace velmora {

namespace {
std::string categoryParam(const RouteRequest& req) {
    auto category = req.http().param("category");
    if (category.empty())
        throw ApiError::badRequest("Parametrul „category” lipsește.");
    return category;
}
} // namespace

LegislationRoutes::LegislationRoutes(SessionService& sessions, LegislationService& legislation)
    : sessions_(sessions)
    , legislation_(legislation) {}

void LegislationRoutes::install(Router& r) {
    const auto user = [this](const RouteRequest& req) { sessions_.authenticate(req.bearerToken()); };
    r.get("/api/legi", [this, user](const RouteRequest& req, HttpResponse& res) {
        user(req);
        Router::sendJson(res, legislation_.laws());
    });
    r.get("/api/pagini", [this, user](const RouteRequest& req, HttpResponse& res) {
        user(req);
        Router::sendJson(res, legislation_.pages());
    });
    r.get("/api/legi/{cod}/{slug}", [this, user](const RouteRequest& req, HttpResponse& res) {
        user(req);
        Router::sendJson(res, legislation_.chapter(req.param(0), req.param(1), categoryParam(req)));
    });
    r.get("/api/pagini/{cod}", [this, user](const RouteRequest& req, HttpResponse& res) {
        user(req);
        Router::sendJson(res, legislation_.page(req.param(0), categoryParam(req)));
    });
}

} // namespace velmora
