#pragma once

#include "core/clock.h"
#include "store/database.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace velmora {

struct Device {
    std::string name;
    std::string type;
    std::string ip;
};

// Who sent an authorised request.
struct AuthContext {
    std::int64_t userId = 0;
    std::int64_t sessionId = 0;
    // The session passed the second sign-in step since the account's role last changed.
    bool secondStep = false;
};

// Sessions and their tokens: short-lived access tokens and rotating refresh tokens, both
// stored only as hashes. A session is one refresh-token family.
class SessionService {
public:
    static constexpr std::int64_t accessTtl = 15 * 60;
    static constexpr std::int64_t refreshTtl = 30 * 24 * 3600;
    // How long a repeat of the token just rotated counts as a duplicate rather than a reuse.
    static constexpr std::int64_t duplicateWindow = 10;
    // How stale a session's last use may get before a request stores a newer one.
    static constexpr std::int64_t useResolution = 60;

    SessionService(Database& db, const Clock& clock);

    // Starts a session inside the caller's transaction; answers accessToken and refreshToken.
    // `secondStep`: the sign-in passed the second step now, or through a device trusted when it did.
    nlohmann::json open(Connection& c, std::int64_t userId, const Device& device, bool secondStep);
    nlohmann::json refresh(const std::string& refreshToken, const std::string& ip);
    void logout(const std::string& refreshToken, const std::string& ip);
    // 401 unless the token belongs to a live session. Notes the use of the session.
    AuthContext authenticate(const std::string& accessToken);

    // Also forgets the account's trusted devices.
    void revokeAll(Connection& c, std::int64_t userId, std::optional<std::int64_t> except = std::nullopt);
    // False when the session is not one of the user's live sessions.
    bool revoke(Connection& c, std::int64_t userId, std::int64_t sessionId);
    // False when it is not one of the user's trusted devices.
    bool forgetTrustedDevice(std::int64_t userId, std::int64_t deviceId, const std::string& ip);
    // The live sessions and the trusted devices.
    nlohmann::json list(std::int64_t userId, std::int64_t currentSession);

private:
    nlohmann::json issue(Connection& c, std::int64_t sessionId);

    Database& db_;
    const Clock& clock_;
};

} // namespace velmora
