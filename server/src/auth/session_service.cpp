#include "auth/session_service.h"

#include "auth/security_log.h"
#include "core/api_error.h"
#include "core/iso_time.h"
#include "core/tokens.h"

namespace velmora {

namespace {

ApiError refreshRefused() {
    return {401, "invalid_refresh_token", "Sesiunea a expirat. Autentifică-te din nou."};
}

std::optional<std::string> nonEmpty(const std::string& s) {
    return s.empty() ? std::nullopt : std::optional<std::string>(s.substr(0, 100));
}

} // namespace

SessionService::SessionService(Database& db, const Clock& clock)
    : db_(db)
    , clock_(clock) {}

nlohmann::json SessionService::open(Connection& c, std::int64_t userId, const Device& device) {
    const auto now = clock_.now();
    c.prepare("INSERT INTO sessions (user_id, device_name, device_type, ip, created_at, last_used_at) "
              "VALUES (?, ?, ?, ?, ?, ?)")
        .with(userId, nonEmpty(device.name), nonEmpty(device.type), nonEmpty(device.ip), now, now)
        .run();
    return issue(c, c.lastInsertId());
}

nlohmann::json SessionService::issue(Connection& c, std::int64_t sessionId) {
    const auto now = clock_.now();
    const std::string access = Tokens::random();
    const std::string refresh = Tokens::random();
    c.prepare("DELETE FROM access_tokens WHERE session_id = ? AND expires_at <= ?")
        .with(sessionId, now)
        .run();
    c.prepare("INSERT INTO access_tokens (token_hash, session_id, expires_at) VALUES (?, ?, ?)")
        .with(Tokens::hash(access), sessionId, now + accessTtl)
        .run();
    c.prepare("INSERT INTO refresh_tokens (token_hash, session_id, expires_at) VALUES (?, ?, ?)")
        .with(Tokens::hash(refresh), sessionId, now + refreshTtl)
        .run();
    return {{"accessToken", access},
            {"refreshToken", refresh},
            {"tokenType", "Bearer"},
            {"expiresIn", accessTtl}};
}

nlohmann::json SessionService::refresh(const std::string& refreshToken, const std::string& ip) {
    enum class Outcome { Refused, Reused, Issued };
    nlohmann::json tokens;
    const auto outcome = db_.write([&](Connection& c) {
        const auto now = clock_.now();
        auto& s =
            c.prepare("SELECT r.session_id, r.used_at, r.expires_at, s.revoked_at, s.user_id "
                      "FROM refresh_tokens r JOIN sessions s ON s.id = r.session_id WHERE r.token_hash = ?");
        s.with(Tokens::hash(refreshToken));
        if (!s.step())
            return Outcome::Refused;
        const auto sessionId = s.integer(0);
        const bool used = !s.isNull(1);
        const bool expired = s.integer(2) <= now;
        const bool revoked = !s.isNull(3);
        const auto userId = s.integer(4);
        s.reset();
        if (revoked)
            return Outcome::Refused;
        if (used) {
            // An old token came back: someone holds a copy. End the whole family.
            revoke(c, userId, sessionId);
            SecurityLog::record(c, userId, "refresh_token_reuse", now, ip);
            return Outcome::Reused;
        }
        if (expired)
            return Outcome::Refused;
        c.prepare("UPDATE refresh_tokens SET used_at = ? WHERE token_hash = ?")
            .with(now, Tokens::hash(refreshToken))
            .run();
        c.prepare("UPDATE sessions SET last_used_at = ?, ip = ? WHERE id = ?")
            .with(now, nonEmpty(ip), sessionId)
            .run();
        tokens = issue(c, sessionId);
        return Outcome::Issued;
    });
    if (outcome != Outcome::Issued)
        throw refreshRefused();
    return tokens;
}

void SessionService::logout(const std::string& refreshToken, const std::string& ip) {
    if (refreshToken.empty())
        return;
    db_.write([&](Connection& c) {
        auto& s = c.prepare("SELECT r.session_id, s.user_id FROM refresh_tokens r JOIN sessions s "
                            "ON s.id = r.session_id WHERE r.token_hash = ? AND s.revoked_at IS NULL");
        s.with(Tokens::hash(refreshToken));
        if (!s.step())
            return;
        const auto sessionId = s.integer(0);
        const auto userId = s.integer(1);
        s.reset();
        revoke(c, userId, sessionId);
        SecurityLog::record(c, userId, "logout", clock_.now(), ip);
    });
}

AuthContext SessionService::authenticate(const std::string& accessToken) {
    if (accessToken.empty())
        throw ApiError::unauthorized();
    auto lease = db_.connect();
    auto& s =
        lease->prepare("SELECT s.id, s.user_id FROM access_tokens a JOIN sessions s ON s.id = a.session_id "
                       "WHERE a.token_hash = ? AND a.expires_at > ? AND s.revoked_at IS NULL");
    s.with(Tokens::hash(accessToken), clock_.now());
    if (!s.step())
        throw ApiError::unauthorized();
    return {s.integer(1), s.integer(0)};
}

void SessionService::revokeAll(Connection& c, std::int64_t userId, std::optional<std::int64_t> except) {
    const auto keep = except.value_or(0);
    c.prepare("DELETE FROM access_tokens WHERE session_id IN "
              "(SELECT id FROM sessions WHERE user_id = ? AND id <> ? AND revoked_at IS NULL)")
        .with(userId, keep)
        .run();
    c.prepare("UPDATE sessions SET revoked_at = ? WHERE user_id = ? AND id <> ? AND revoked_at IS NULL")
        .with(clock_.now(), userId, keep)
        .run();
}

bool SessionService::revoke(Connection& c, std::int64_t userId, std::int64_t sessionId) {
    const int changed =
        c.prepare("UPDATE sessions SET revoked_at = ? WHERE id = ? AND user_id = ? AND revoked_at IS NULL")
            .with(clock_.now(), sessionId, userId)
            .run();
    if (changed > 0)
        c.prepare("DELETE FROM access_tokens WHERE session_id = ?").with(sessionId).run();
    return changed > 0;
}

nlohmann::json SessionService::list(std::int64_t userId, std::int64_t currentSession) {
    auto lease = db_.connect();
    auto& s = lease->prepare(
        "SELECT s.id, s.device_type, s.device_name, s.last_used_at, s.ip, s.created_at FROM sessions s "
        "WHERE s.user_id = ? AND s.revoked_at IS NULL AND EXISTS (SELECT 1 FROM refresh_tokens r "
        "WHERE r.session_id = s.id AND r.used_at IS NULL AND r.expires_at > ?) ORDER BY s.last_used_at DESC");
    s.with(userId, clock_.now());
    auto sessions = nlohmann::json::array();
    while (s.step()) {
        nlohmann::json item = {{"id", s.integer(0)},
                               {"lastUsedAt", IsoTime::format(s.integer(3))},
                               {"createdAt", IsoTime::format(s.integer(5))}};
        item["deviceType"] = s.isNull(1) ? nlohmann::json() : nlohmann::json(s.text(1));
        item["deviceName"] = s.isNull(2) ? nlohmann::json() : nlohmann::json(s.text(2));
        if (!s.isNull(4))
            item["ip"] = s.text(4);
        sessions.push_back(std::move(item));
    }
    return {{"sessions", sessions}, {"current", currentSession}};
}

} // namespace velmora
