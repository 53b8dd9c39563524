#include "exams/exam_routes.h"

namespace velmora {

ExamRoutes::ExamRoutes(SessionService& sessions, ExamService& exams)
    : sessions_(sessions)
    , exams_(exams) {}

void ExamRoutes::install(Router& r) {
    const auto user = [this](const RouteRequest& req) {
        return sessions_.authenticate(req.bearerToken()).userId;
    };
    r.post("/api/exams", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, exams_.create(user(req), req.body()), 201);
    });
    r.get("/api/exams/{id}", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, exams_.get(user(req), req.idParam(0)));
    });
    r.post("/api/exams/{id}/answers", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, exams_.answer(user(req), req.idParam(0), req.body()));
    });
    r.post("/api/exams/{id}/finish", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, exams_.finish(user(req), req.idParam(0)));
    });
    r.post("/api/exams/{id}/after/answers", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, exams_.lateAnswer(user(req), req.idParam(0), req.body()));
    });
    r.post("/api/exams/{id}/after/solution", [this, user](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, exams_.solution(user(req), req.idParam(0), req.body()));
    });
}

} // namespace velmora
