/*
 * Decides whether a request may use the administration. The session is authenticated first, then
 * the account is read afresh from the database and tested for the role, the authenticator app and
 * the second step, in that order. A failed test is recorded as a refusal and the same error goes
 * on to the caller; a passed one yields the session.
 */
#include "admin/admin_guard.h"

#include "auth/user_store.h"
#include "core/api_error.h"

namespace velmora {

AdminGuard::AdminGuard(Database& db, SessionService& sessions, UserAdminService& users)
    : db_(db)
    , sessions_(sessions)
    , users_(users) {}

AuthContext AdminGuard::check(const RouteRequest& req) const {
    const auto auth = sessions_.authenticate(req.bearerToken());
    try {
        requireAdministrator(auth);
    } catch (const ApiError& refusal) {
        // Only a 403 is recorded, under the account that was turned away; authenticate() stands
        // outside the try, so its errors skip this step.
        if (refusal.status() == 403)
            users_.recordRefusal(auth.userId, req.http().method() + " " + req.http().path());
        throw;
    }
    return auth;
}

void AdminGuard::requireAdministrator(const AuthContext& auth) const {
    const auto user = db_.read([&](Connection& c) { return UserStore::find(c, auth.userId); });
    if (!user || user->role != "ADMIN")
        throw ApiError(403, "forbidden", "Nu ai drepturi de administrator.");
    if (!user->totpEnabled)
        throw ApiError(403, "totp_required",
                       "Pentru administratori, verificarea în doi pași cu Authenticator e obligatorie. "
                       "Activeaz-o din Cont > Verificarea în doi pași.");
    if (!auth.secondStep)
        throw ApiError(
            403, "second_step_required",
            "Drepturile de administrator cer o autentificare cu codul din aplicația Authenticator. "
            "Ieși din cont și intră din nou.");
}

} // namespace velmora
