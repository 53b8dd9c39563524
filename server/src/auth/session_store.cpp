#include "auth/session_store.h"

namespace velmora {

std::int64_t SessionStore::open(Connection& c, std::int64_t userId,
                                const std::optional<std::string>& deviceName,
                                const std::optional<std::string>& deviceType,
                                const std::optional<std::string>& ip, std::int64_t now,
                                std::optional<std::int64_t> secondStepAt) {
    c.prepare("INSERT INTO sessions (user_id, device_name, device_type, ip, created_at, last_used_at, "
              "second_step_at) VALUES (?, ?, ?, ?, ?, ?, ?)")
        .with(userId, deviceName, deviceType, ip, now, now, secondStepAt)
        .run();
    return c.lastInsertId();
}

void SessionStore::addTokens(Connection& c, std::int64_t sessionId, const std::string& accessHash,
                             std::int64_t accessExpiresAt, const std::string& refreshHash,
                             std::int64_t refreshExpiresAt, std::int64_t now) {
    c.prepare("DELETE FROM access_tokens WHERE session_id = ? AND expires_at <= ?")
        .with(sessionId, now)
        .run();
    c.prepare("INSERT INTO access_tokens (token_hash, session_id, expires_at) VALUES (?, ?, ?)")
        .with(accessHash, sessionId, accessExpiresAt)
        .run();
    c.prepare("INSERT INTO refresh_tokens (token_hash, session_id, expires_at) VALUES (?, ?, ?)")
        .with(refreshHash, sessionId, refreshExpiresAt)
        .run();
}

std::optional<RefreshRecord> SessionStore::refreshToken(Connection& c, const std::string& refreshHash) {
    auto& s =
        c.prepare("SELECT r.session_id, r.used_at, r.expires_at, s.revoked_at, s.user_id "
                  "FROM refresh_tokens r JOIN sessions s ON s.id = r.session_id WHERE r.token_hash = ?");
    s.with(refreshHash);
    std::optional<RefreshRecord> record;
    if (s.step())
        record = RefreshRecord{s.integer(0), s.integer(4), !s.isNull(1), s.integer(2), !s.isNull(3)};
    s.reset();
    return record;
}

void SessionStore::markUsed(Connection& c, const std::string& refreshHash, std::int64_t now) {
    c.prepare("UPDATE refresh_tokens SET used_at = ? WHERE token_hash = ?").with(now, refreshHash).run();
}

bool SessionStore::justRotated(Connection& c, const std::string& refreshHash, std::int64_t since) {
    // Tokens of a session are added in order, so the one after it by rowid replaced it.
    auto& s =
        c.prepare("SELECT COUNT(*), COALESCE(SUM(later.used_at IS NOT NULL), 0) FROM refresh_tokens r "
                  "JOIN refresh_tokens later ON later.session_id = r.session_id AND later.rowid > r.rowid "
                  "WHERE r.token_hash = ? AND r.used_at >= ?");
    s.with(refreshHash, since);
    s.step();
    const bool rotated = s.integer(0) == 1 && s.integer(1) == 0;
    s.reset();
    return rotated;
}

void SessionStore::touch(Connection& c, std::int64_t sessionId, std::int64_t now,
                         const std::optional<std::string>& ip) {
    c.prepare("UPDATE sessions SET last_used_at = ?, ip = ? WHERE id = ?").with(now, ip, sessionId).run();
}

void SessionStore::noteUse(Connection& c, std::int64_t sessionId, std::int64_t now) {
    c.prepare("UPDATE sessions SET last_used_at = ? WHERE id = ? AND last_used_at < ?")
        .with(now, sessionId, now)
        .run();
}

std::optional<LiveSession> SessionStore::ofRefreshToken(Connection& c, const std::string& refreshHash) {
    auto& s = c.prepare("SELECT r.session_id, s.user_id FROM refresh_tokens r JOIN sessions s "
                        "ON s.id = r.session_id WHERE r.token_hash = ? AND s.revoked_at IS NULL");
    s.with(refreshHash);
    std::optional<LiveSession> session;
    if (s.step())
        session = LiveSession{s.integer(0), s.integer(1)};
    s.reset();
    return session;
}

std::optional<LiveSession> SessionStore::ofAccessToken(Connection& c, const std::string& accessHash,
                                                       std::int64_t now) {
    auto& s = c.prepare("SELECT s.id, s.user_id, s.last_used_at, s.second_step_at IS NOT NULL FROM "
                        "access_tokens a JOIN sessions s ON s.id = a.session_id WHERE a.token_hash = ? AND "
                        "a.expires_at > ? AND s.revoked_at IS NULL");
    s.with(accessHash, now);
    std::optional<LiveSession> session;
    if (s.step())
        session = LiveSession{s.integer(0), s.integer(1), s.integer(2), s.integer(3) != 0};
    s.reset();
    return session;
}

void SessionStore::revokeAll(Connection& c, std::int64_t userId, std::int64_t keep, std::int64_t now) {
    c.prepare("DELETE FROM access_tokens WHERE session_id IN "
              "(SELECT id FROM sessions WHERE user_id = ? AND id <> ? AND revoked_at IS NULL)")
        .with(userId, keep)
        .run();
    c.prepare("UPDATE sessions SET revoked_at = ? WHERE user_id = ? AND id <> ? AND revoked_at IS NULL")
        .with(now, userId, keep)
        .run();
}

bool SessionStore::revoke(Connection& c, std::int64_t userId, std::int64_t sessionId, std::int64_t now) {
    const int changed =
        c.prepare("UPDATE sessions SET revoked_at = ? WHERE id = ? AND user_id = ? AND revoked_at IS NULL")
            .with(now, sessionId, userId)
            .run();
    if (changed > 0)
        c.prepare("DELETE FROM access_tokens WHERE session_id = ?").with(sessionId).run();
    return changed > 0;
}

std::vector<SessionRecord> SessionStore::list(Connection& c, std::int64_t userId, std::int64_t now) {
    auto& s = c.prepare(
        "SELECT s.id, s.device_type, s.device_name, s.last_used_at, s.ip, s.created_at FROM sessions s "
        "WHERE s.user_id = ? AND s.revoked_at IS NULL AND EXISTS (SELECT 1 FROM refresh_tokens r "
        "WHERE r.session_id = s.id AND r.used_at IS NULL AND r.expires_at > ?) ORDER BY s.last_used_at DESC");
    s.with(userId, now);
    std::vector<SessionRecord> list;
    while (s.step())
        list.push_back({s.integer(0), s.optText(1), s.optText(2), s.integer(3), s.optText(4), s.integer(5)});
    return list;
}

} // namespace velmora
