#include "auth/session_service.h"

#include "auth/security_log.h"
#include "auth/session_store.h"
#include "auth/two_factor_store.h"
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

nlohmann::json SessionService::open(Connection& c, std::int64_t userId, const Device& device,
                                    bool secondStep) {
    const auto now = clock_.now();
    return issue(c, SessionStore::open(c, userId, nonEmpty(device.name), nonEmpty(device.type),
                                       nonEmpty(device.ip), now,
                                       secondStep ? std::optional(now) : std::nullopt));
}

nlohmann::json SessionService::issue(Connection& c, std::int64_t sessionId) {
    const auto now = clock_.now();
    const std::string access = Tokens::random();
    const std::string refresh = Tokens::random();
    SessionStore::addTokens(c, sessionId, Tokens::hash(access), now + accessTtl, Tokens::hash(refresh),
                            now + refreshTtl, now);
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
        const auto token = SessionStore::refreshToken(c, Tokens::hash(refreshToken));
        if (!token || token->revoked)
            return Outcome::Refused;
        // Parallel refreshes of one token are a client's retries, not a stolen copy: refuse the
        // late ones and keep the session.
        if (token->used && SessionStore::justRotated(c, Tokens::hash(refreshToken), now - duplicateWindow))
            return Outcome::Refused;
        if (token->used) {
            // An old token came back: someone holds a copy. End the whole family.
            revoke(c, token->userId, token->sessionId);
            SecurityLog::record(c, token->userId, "refresh_token_reuse", now, ip);
            return Outcome::Reused;
        }
        if (token->expiresAt <= now)
            return Outcome::Refused;
        SessionStore::markUsed(c, Tokens::hash(refreshToken), now);
        SessionStore::touch(c, token->sessionId, now, nonEmpty(ip));
        tokens = issue(c, token->sessionId);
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
        const auto session = SessionStore::ofRefreshToken(c, Tokens::hash(refreshToken));
        if (!session)
            return;
        revoke(c, session->userId, session->sessionId);
        SecurityLog::record(c, session->userId, "logout", clock_.now(), ip);
    });
}

AuthContext SessionService::authenticate(const std::string& accessToken) {
    if (accessToken.empty())
        throw ApiError::unauthorized();
    const auto session = db_.read([&](Connection& c) {
        return SessionStore::ofAccessToken(c, Tokens::hash(accessToken), clock_.now());
    });
    if (!session)
        throw ApiError::unauthorized();
    // A session is used through its access tokens far more often than it is refreshed.
    const auto now = clock_.now();
    if (session->lastUsedAt <= now - useResolution)
        db_.write([&](Connection& c) { SessionStore::noteUse(c, session->sessionId, now); });
    return {session->userId, session->sessionId, session->secondStep};
}

void SessionService::revokeAll(Connection& c, std::int64_t userId, std::optional<std::int64_t> except) {
    SessionStore::revokeAll(c, userId, except.value_or(0), clock_.now());
    // A device trusted to skip the second step would otherwise outlive the sessions it vouched for.
    TwoFactorStore::forgetTrustedDevices(c, userId);
}

bool SessionService::revoke(Connection& c, std::int64_t userId, std::int64_t sessionId) {
    return SessionStore::revoke(c, userId, sessionId, clock_.now());
}

bool SessionService::forgetTrustedDevice(std::int64_t userId, std::int64_t deviceId, const std::string& ip) {
    return db_.write([&](Connection& c) {
        const auto now = clock_.now();
        if (!TwoFactorStore::forgetTrustedDevice(c, userId, deviceId, now))
            return false;
        SecurityLog::record(c, userId, "trusted_device_revoked", now, ip);
        return true;
    });
}

nlohmann::json SessionService::list(std::int64_t userId, std::int64_t currentSession) {
    const auto now = clock_.now();
    const auto [records, devices] = db_.read([&](Connection& c) {
        return std::pair(SessionStore::list(c, userId, now), TwoFactorStore::trustedDevices(c, userId, now));
    });
    auto sessions = nlohmann::json::array();
    for (const auto& s : records) {
        nlohmann::json item = {{"id", s.id},
                               {"lastUsedAt", IsoTime::format(s.lastUsedAt)},
                               {"createdAt", IsoTime::format(s.createdAt)}};
        item["deviceType"] = s.deviceType ? nlohmann::json(*s.deviceType) : nlohmann::json();
        item["deviceName"] = s.deviceName ? nlohmann::json(*s.deviceName) : nlohmann::json();
        if (s.ip)
            item["ip"] = *s.ip;
        sessions.push_back(std::move(item));
    }
    auto trusted = nlohmann::json::array();
    for (const auto& d : devices)
        trusted.push_back({{"id", d.id},
                           {"createdAt", IsoTime::format(d.createdAt)},
                           {"expiresAt", IsoTime::format(d.expiresAt)}});
    return {{"sessions", sessions}, {"current", currentSession}, {"trustedDevices", trusted}};
}

} // namespace velmora
