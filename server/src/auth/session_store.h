#pragma once

#include "store/connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// A session that has not been revoked, and whose it is.
struct LiveSession {
    std::int64_t sessionId = 0;
    std::int64_t userId = 0;
    std::int64_t lastUsedAt = 0;
    // Passed the second sign-in step since the account's role last changed.
    bool secondStep = false;
};

// A refresh token as found by its hash, with the state of its session.
struct RefreshRecord {
    std::int64_t sessionId = 0;
    std::int64_t userId = 0;
    bool used = false;
    std::int64_t expiresAt = 0;
    bool revoked = false;
};

struct SessionRecord {
    std::int64_t id = 0;
    std::optional<std::string> deviceType;
    std::optional<std::string> deviceName;
    std::int64_t lastUsedAt = 0;
    std::optional<std::string> ip;
    std::int64_t createdAt = 0;
};

// Sessions with their access and refresh tokens, found by the hashes of the tokens.
class SessionStore {
public:
    // Answers the new session's id. `secondStepAt` is when it passed the second sign-in step, if it did.
    static std::int64_t open(Connection& c, std::int64_t userId, const std::optional<std::string>& deviceName,
                             const std::optional<std::string>& deviceType,
                             const std::optional<std::string>& ip, std::int64_t now,
                             std::optional<std::int64_t> secondStepAt);
    // Adds a pair of tokens to the session, dropping its access tokens that have expired.
    static void addTokens(Connection& c, std::int64_t sessionId, const std::string& accessHash,
                          std::int64_t accessExpiresAt, const std::string& refreshHash,
                          std::int64_t refreshExpiresAt, std::int64_t now);
    static std::optional<RefreshRecord> refreshToken(Connection& c, const std::string& refreshHash);
    static void markUsed(Connection& c, const std::string& refreshHash, std::int64_t now);
    // True when the used token was rotated at or after `since` and the one that replaced it is unused.
    static bool justRotated(Connection& c, const std::string& refreshHash, std::int64_t since);
    static void touch(Connection& c, std::int64_t sessionId, std::int64_t now,
                      const std::optional<std::string>& ip);
    // Moves the session's last use to `now` unless a later one is stored already.
    static void noteUse(Connection& c, std::int64_t sessionId, std::int64_t now);
    // The live session of a refresh token, used or not.
    static std::optional<LiveSession> ofRefreshToken(Connection& c, const std::string& refreshHash);
    // The live session of an access token that has not expired.
    static std::optional<LiveSession> ofAccessToken(Connection& c, const std::string& accessHash,
                                                    std::int64_t now);
    // Revokes every live session of the user but `keep` (0 keeps none).
    static void revokeAll(Connection& c, std::int64_t userId, std::int64_t keep, std::int64_t now);
    // False when it is not one of the user's live sessions.
    static bool revoke(Connection& c, std::int64_t userId, std::int64_t sessionId, std::int64_t now);
    // Live sessions with an unused refresh token that has not expired, the latest used first.
    static std::vector<SessionRecord> list(Connection& c, std::int64_t userId, std::int64_t now);
};

} // namespace velmora
