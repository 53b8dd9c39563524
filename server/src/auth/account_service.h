#pragma once

#include "auth/password_hasher.h"
#include "auth/server_key.h"
#include "auth/session_service.h"
#include "auth/two_factor_service.h"
#include "core/background_work.h"
#include "core/clock.h"
#include "core/sliding_window_limit.h"
#include "mail/mailer.h"
#include "store/database.h"

#include <nlohmann/json.hpp>
#include <string>

namespace velmora {

// Accounts: registration, sign-in with lockout, profile, address confirmation, password reset
// and change, export and deletion.
class AccountService {
public:
    // Both in characters.
    static constexpr std::size_t minPasswordLength = 10;
    static constexpr std::int32_t maxPasswordLength = 1024;
    static constexpr std::int64_t resetTtl = 3600;
    static constexpr std::int64_t confirmTtl = 7 * 24 * 3600;
    // New accounts from one client address in any hour: each one mails its address.
    static constexpr std::size_t maxRegistrationsPerHour = 10;

    // publicUrl is read whenever a link is written: it is known only once the port is bound.
    AccountService(Database& db, const Clock& clock, const PasswordHasher& hasher, const ServerKey& key,
                   Mailer& mailer, const std::string& publicUrl, SessionService& sessions,
                   TwoFactorService& twoFactor);

    nlohmann::json registerAccount(const nlohmann::json& body, const std::string& ip);
    nlohmann::json login(const nlohmann::json& body, const std::string& ip);
    nlohmann::json account(std::int64_t userId);
    void rename(std::int64_t userId, const nlohmann::json& body);

    void resendConfirmation(std::int64_t userId, const std::string& ip);
    nlohmann::json changeEmail(std::int64_t userId, const nlohmann::json& body, const std::string& ip);
    // Answers whether the link was valid.
    bool confirmEmail(const std::string& token, const std::string& ip);

    nlohmann::json forgotPassword(const nlohmann::json& body, const std::string& ip);
    bool resetLinkValid(const std::string& token);
    // Empty on success, else the Romanian reason shown on the page.
    std::string resetPassword(const std::string& token, const std::string& password, const std::string& ip);
    void changePassword(const AuthContext& who, const nlohmann::json& body, const std::string& ip);

    void logoutEverywhere(std::int64_t userId, const std::string& ip);
    bool closeSession(std::int64_t userId, std::int64_t sessionId, const std::string& ip);
    nlohmann::json securityEvents(std::int64_t userId);

    nlohmann::json exportData(std::int64_t userId, const std::string& ip);
    void deleteAccount(std::int64_t userId, const nlohmann::json& body, const std::string& ip);

    // Creates (or finds) a confirmed account; the administrative command line and the demo use it.
    std::int64_t ensureAccount(const std::string& email, const std::string& displayName,
                               const std::optional<std::string>& password, const std::string& role);
    // A session for an account created from the command line; answers its refresh token.
    std::string openAdministrativeSession(std::int64_t userId);
    void enableTotpWithSecret(std::int64_t userId, const std::string& rawSecret);
    // An administrator lifts the sign-in lock; the guesses counted in memory go with it.
    void forgetFailedLogins(const std::string& email) { twoFactor_.passwords().forget(email); }

private:
    std::string newLink(Connection& c, std::int64_t userId, const std::string& purpose,
                        const std::optional<std::string>& email, std::int64_t ttl);
    void sendConfirmation(Connection& c, std::int64_t userId, const std::string& email,
                          const std::string& ip);
    static void checkPasswordRule(const std::string& password);

    Database& db_;
    const Clock& clock_;
    const PasswordHasher& hasher_;
    const ServerKey& key_;
    Mailer& mailer_;
    const std::string& publicUrl_;
    SessionService& sessions_;
    TwoFactorService& twoFactor_;
    SlidingWindowLimit registrations_{maxRegistrationsPerHour, 3600};
    // Last member: its queued jobs use the others, so it must stop first.
    BackgroundWork background_;
};

} // namespace velmora
