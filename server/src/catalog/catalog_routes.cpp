#include "catalog/catalog_routes.h"

namespace velmora {

CatalogRoutes::CatalogRoutes(CatalogService& catalog)
    : catalog_(catalog) {}

void CatalogRoutes::install(Router& r) {
    r.get("/api/categories",
          [this](const RouteRequest&, HttpResponse& res) { Router::sendJson(res, catalog_.categories()); });
    r.get("/api/categories/{category}/chapters", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, catalog_.chapters(req.param(0)));
    });
}

} // namespace velmora
