#include "exams/trial_routes.h"

namespace velmora {

TrialRoutes::TrialRoutes(TrialService& trials)
    : trials_(trials) {}

void TrialRoutes::install(Router& r) {
    r.post("/api/trial/exams", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, trials_.start(req.body()), 201);
    });
    r.post("/api/trial/answers", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, trials_.answer(req.body()));
    });
    r.post("/api/trial/reveal", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, trials_.reveal(req.body()));
    });
    r.post("/api/trial/finish", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, trials_.finish(req.body()));
    });
}

} // namespace velmora
