#pragma once

#include "auth/session_service.h"
#include "http/route_request.h"
#include "store/database.h"

namespace velmora {

// Who may use the administration: an account with the role "ADMIN" and the authenticator app on.
class AdminGuard {
public:
    AdminGuard(Database& db, SessionService& sessions);

    // 401 without a live session, 403 for anyone else; answers the administrator's session.
    AuthContext check(const RouteRequest& req) const;

private:
    Database& db_;
    SessionService& sessions_;
};

} // namespace velmora
