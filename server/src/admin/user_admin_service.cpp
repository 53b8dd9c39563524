#include "admin/user_admin_service.h"

#include "admin/admin_fields.h"
#include "admin/audit_log.h"
#include "admin/user_admin_store.h"
#include "auth/keep_an_administrator.h"
#include "auth/security_log.h"
#include "auth/session_store.h"
#include "auth/user_store.h"
#include "core/api_error.h"
#include "core/iso_time.h"
#include "http/json_body.h"

namespace velmora {

using nlohmann::json;

namespace {

json orNull(const std::optional<std::string>& text) {
    return text ? json(*text) : json(nullptr);
}

UserRecord existingUser(Connection& c, std::int64_t id) {
    auto user = UserStore::find(c, id);
    if (!user)
        throw ApiError::notFound("Contul nu există.");
    return *user;
}

} // namespace

UserAdminService::UserAdminService(Database& db, const Clock& clock, SessionService& sessions,
                                   AccountService& accounts)
    : db_(db)
    , clock_(clock)
    , sessions_(sessions)
    , accounts_(accounts) {}

json UserAdminService::search(const std::optional<std::string>& text, std::int64_t size) {
    if (size < 1 || size > maxPageSize)
        throw ApiError::badRequest("Se pot cere între 1 și " + std::to_string(maxPageSize) + " de conturi.");
    return db_.read([&](Connection& c) {
        const auto now = clock_.now();
        auto items = json::array();
        for (const auto& u : UserAdminStore::search(c, text, size)) {
            json item = {
                {"id", u.id}, {"email", u.email}, {"displayName", orNull(u.displayName)}, {"role", u.role}};
            if (u.lockedUntil && *u.lockedUntil > now)
                item["lockedUntil"] = IsoTime::format(*u.lockedUntil);
            items.push_back(std::move(item));
        }
        return json{{"total", UserAdminStore::count(c, text)}, {"items", std::move(items)}};
    });
}

json UserAdminService::user(std::int64_t id) {
    return db_.read([&](Connection& c) {
        const auto now = clock_.now();
        const auto u = existingUser(c, id);
        json account = {{"id", u.id},
                        {"email", u.email},
                        {"displayName", orNull(u.displayName)},
                        {"emailVerified", u.emailVerified},
                        {"role", u.role},
                        {"twoFactorTotp", u.totpEnabled},
                        {"twoFactorEmail", u.twoFactorEmail}};
        if (u.lockedUntil && *u.lockedUntil > now)
            account["lockedUntil"] = IsoTime::format(*u.lockedUntil);
        auto sessions = json::array();
        for (const auto& s : SessionStore::list(c, id, now))
            sessions.push_back({{"deviceName", orNull(s.deviceName)},
                                {"deviceType", orNull(s.deviceType)},
                                {"lastUsedAt", IsoTime::format(s.lastUsedAt)}});
        auto events = json::array();
        for (const auto& e : SecurityLog::list(c, id, listedEvents))
            events.push_back(
                {{"type", e.type}, {"createdAt", IsoTime::format(e.createdAt)}, {"ip", orNull(e.ip)}});
        return json{{"account", std::move(account)},
                    {"sessions", std::move(sessions)},
                    {"securityEvents", std::move(events)}};
    });
}

void UserAdminService::setRole(std::int64_t adminId, std::int64_t userId, const json& body) {
    const auto role = JsonBody::text(body, "role");
    if (!role || (*role != "ADMIN" && *role != "USER"))
        throw ApiError(400, "invalid_field", "Rolul trebuie să fie ADMIN sau USER.");
    db_.write([&](Connection& c) {
        const auto user = existingUser(c, userId);
        if (user.role == *role)
            return;
        if (userId == adminId)
            throw ApiError(409, "own_role", "Nu îți poți scoate singur rolul de administrator.");
        keepAnAdministrator(c, user);
        UserAdminStore::setRole(c, userId, *role);
        AuditLog::record(c, adminId, "admin_user_role", std::to_string(userId),
                         user.email + ": " + user.role + " → " + *role, clock_.now());
    });
}

void UserAdminService::unlock(std::int64_t adminId, std::int64_t userId) {
    const auto email = db_.write([&](Connection& c) {
        const auto user = existingUser(c, userId);
        UserStore::clearFailedLogins(c, userId);
        // The second step's lock is read from the security log, so the unlock is recorded there too.
        SecurityLog::record(c, userId, "account_unlocked", clock_.now(), "");
        AuditLog::record(c, adminId, "admin_user_unlock", std::to_string(userId), user.email, clock_.now());
        return user.email;
    });
    accounts_.forgetFailedLogins(email);
}

void UserAdminService::logoutAll(std::int64_t adminId, std::int64_t userId) {
    db_.write([&](Connection& c) {
        const auto user = existingUser(c, userId);
        sessions_.revokeAll(c, userId);
        AuditLog::record(c, adminId, "admin_user_logout_all", std::to_string(userId), user.email,
                         clock_.now());
    });
}

void UserAdminService::recordRefusal(std::int64_t userId, const std::string& request) {
    // The path is the requester's own text: logged only when short and free of hidden characters.
    const auto shown = AdminFields::hasHiddenCharacters(request) || AdminFields::characters(request) > 200
                           ? request.substr(0, request.find(' ')) + " (adresă nevalidă)"
                           : request;
    db_.write(
        [&](Connection& c) { AuditLog::record(c, userId, "admin_access_refused", "", shown, clock_.now()); });
}

} // namespace velmora
