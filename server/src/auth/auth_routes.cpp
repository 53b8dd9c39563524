#include "auth/auth_routes.h"

#include "auth/security_log.h"
#include "core/api_error.h"
#include "http/json_body.h"

namespace velmora {

namespace {
const nlohmann::json ok = nlohmann::json::object();
}

AuthRoutes::AuthRoutes(SessionService& sessions, AccountService& accounts, TwoFactorService& twoFactor)
    : sessions_(sessions)
    , accounts_(accounts)
    , twoFactor_(twoFactor) {}

AuthContext AuthRoutes::who(const RouteRequest& req) const {
    return sessions_.authenticate(req.bearerToken());
}

void AuthRoutes::install(Router& router) {
    installSession(router);
    installAccount(router);
    installTwoFactor(router);
}

void AuthRoutes::installSession(Router& r) {
    r.post("/api/auth/register", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, accounts_.registerAccount(req.body(), req.ip()), 201);
    });
    r.post("/api/auth/login", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, accounts_.login(req.body(), req.ip()));
    });
    r.post("/api/auth/refresh", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(
            res, sessions_.refresh(JsonBody::text(req.body(), "refreshToken").value_or(""), req.ip()));
    });
    r.post("/api/auth/logout", [this](const RouteRequest& req, HttpResponse& res) {
        sessions_.logout(JsonBody::text(req.body(), "refreshToken").value_or(""), req.ip());
        Router::sendJson(res, ok);
    });
    r.post("/api/auth/logout-all", [this](const RouteRequest& req, HttpResponse& res) {
        const auto w = who(req);
        accounts_.logoutEverywhere(w.userId, req.ip());
        Router::sendJson(res, ok);
    });
    r.get("/api/auth/sessions", [this](const RouteRequest& req, HttpResponse& res) {
        const auto w = who(req);
        Router::sendJson(res, sessions_.list(w.userId, w.sessionId));
    });
    r.del("/api/auth/sessions/{id}", [this](const RouteRequest& req, HttpResponse& res) {
        const auto w = who(req);
        if (!accounts_.closeSession(w.userId, req.idParam(0), req.ip()))
            throw ApiError(404, "session_not_found", "Sesiunea nu există sau a fost deja închisă.");
        Router::sendJson(res, ok);
    });
    r.del("/api/auth/trusted-devices/{id}", [this](const RouteRequest& req, HttpResponse& res) {
        const auto w = who(req);
        if (!sessions_.forgetTrustedDevice(w.userId, req.idParam(0), req.ip()))
            throw ApiError(404, "trusted_device_not_found",
                           "Dispozitivul de încredere nu există sau a fost deja închis.");
        Router::sendJson(res, ok);
    });
    r.get("/api/auth/security-events", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, accounts_.securityEvents(who(req).userId));
    });
}

void AuthRoutes::installAccount(Router& r) {
    r.get("/api/auth/me", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, accounts_.account(who(req).userId));
    });
    r.patch("/api/auth/me", [this](const RouteRequest& req, HttpResponse& res) {
        const auto w = who(req);
        accounts_.rename(w.userId, req.body());
        Router::sendJson(res, accounts_.account(w.userId));
    });
    r.post("/api/auth/forgot-password", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, accounts_.forgotPassword(req.body(), req.ip()));
    });
    r.post("/api/auth/verify-email/resend", [this](const RouteRequest& req, HttpResponse& res) {
        accounts_.resendConfirmation(who(req).userId, req.ip());
        Router::sendJson(res, ok);
    });
    r.post("/api/auth/change-email", [this](const RouteRequest& req, HttpResponse& res) {
        const auto w = who(req);
        Router::sendJson(res, accounts_.changeEmail(w.userId, req.body(), req.ip()));
    });
    r.post("/api/auth/change-password", [this](const RouteRequest& req, HttpResponse& res) {
        const auto w = who(req);
        accounts_.changePassword(w, req.body(), req.ip());
        Router::sendJson(res, ok);
    });
    r.get("/api/auth/account/export", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, accounts_.exportData(who(req).userId, req.ip()));
    });
    r.post("/api/auth/account/delete", [this](const RouteRequest& req, HttpResponse& res) {
        const auto w = who(req);
        accounts_.deleteAccount(w.userId, req.body(), req.ip());
        Router::sendJson(res, ok);
    });
}

void AuthRoutes::installTwoFactor(Router& r) {
    r.post("/api/auth/login/2fa", [this](const RouteRequest& req, HttpResponse& res) {
        Router::sendJson(res, twoFactor_.completeSignIn(req.body(), req.ip()));
    });
    r.post("/api/auth/2fa/email/send", [this](const RouteRequest& req, HttpResponse& res) {
        twoFactor_.resendSignInCode(req.body(), req.ip());
        Router::sendJson(res, ok);
    });
    r.post("/api/auth/2fa/email/enable", [this](const RouteRequest& req, HttpResponse& res) {
        const auto w = who(req);
        Router::sendJson(res, twoFactor_.enableEmail(w.userId, req.body(), req.ip()));
    });
    r.post("/api/auth/2fa/totp/setup", [this](const RouteRequest& req, HttpResponse& res) {
        const auto w = who(req);
        Router::sendJson(res, twoFactor_.setupTotp(w.userId, req.body(), req.ip()));
    });
    r.post("/api/auth/2fa/totp/confirm", [this](const RouteRequest& req, HttpResponse& res) {
        const auto w = who(req);
        Router::sendJson(res, twoFactor_.confirmTotp(w.userId, req.body(), req.ip()));
    });
    r.post("/api/auth/2fa/disable", [this](const RouteRequest& req, HttpResponse& res) {
        const auto w = who(req);
        twoFactor_.disable(w.userId, req.body(), req.ip());
        Router::sendJson(res, ok);
    });
    r.post("/api/auth/2fa/backup-codes", [this](const RouteRequest& req, HttpResponse& res) {
        const auto w = who(req);
        Router::sendJson(res, twoFactor_.regenerateBackupCodes(w.userId, req.body(), req.ip()));
    });
    r.post("/api/auth/2fa/code", [this](const RouteRequest& req, HttpResponse& res) {
        twoFactor_.sendConfirmationCode(who(req).userId, req.ip());
        Router::sendJson(res, ok);
    });
}

} // namespace velmora
