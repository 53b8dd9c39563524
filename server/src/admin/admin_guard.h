#pragma once

#include "admin/user_admin_service.h"
#include "auth/session_service.h"
#include "http/route_request.h"
#include "store/database.h"

namespace velmora {

// Who may use the administration: an account with the role "ADMIN" and the authenticator app on, in a
// session that passed the second sign-in step since the role was given.
class AdminGuard {
public:
    AdminGuard(Database& db, SessionService& sessions, UserAdminService& users);

    // 401 without a live session, 403 for anyone else, a refusal the administration log keeps; answers the
    // administrator's session.
    AuthContext check(const RouteRequest& req) const;

private:
    void requireAdministrator(const AuthContext& auth) const;

    Database& db_;
    SessionService& sessions_;
    UserAdminService& users_;
};

} // namespace velmora
