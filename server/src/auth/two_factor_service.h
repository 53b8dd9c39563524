#pragma once

#include "auth/password_check.h"
#include "auth/password_hasher.h"
#include "auth/server_key.h"
#include "auth/session_service.h"
#include "auth/user_record.h"
#include "core/clock.h"
#include "mail/mailer.h"
#include "store/database.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// The second sign-in step and its management: authenticator (TOTP), e-mailed codes,
// one-time backup codes and trusted devices.
class TwoFactorService {
public:
    static constexpr std::int64_t challengeTtl = 10 * 60;
    static constexpr std::int64_t emailCodeTtl = 10 * 60;
    static constexpr int maxAttempts = 5;
    // Wrong codes of an account, over all challenges and code checks, that lock its second step.
    static constexpr int maxFailures = 10;
    static constexpr std::int64_t failureWindow = 15 * 60;
    static constexpr std::int64_t lockSeconds = 15 * 60;
    static constexpr std::int64_t trustedDeviceTtl = 30 * 24 * 3600;
    static constexpr int backupCodeCount = 10;

    TwoFactorService(Database& db, const Clock& clock, const ServerKey& key, const PasswordHasher& hasher,
                     Mailer& mailer, SessionService& sessions);

    // The answer to a sign-in whose password was right, for an account with a second step.
    nlohmann::json challenge(Connection& c, const UserRecord& user, const std::string& ip);
    bool trustedDevice(Connection& c, std::int64_t userId, const std::string& token);

    nlohmann::json completeSignIn(const nlohmann::json& body, const std::string& ip);
    void resendSignInCode(const nlohmann::json& body, const std::string& ip);

    nlohmann::json enableEmail(std::int64_t userId, const nlohmann::json& body, const std::string& ip);
    // A new secret needs the password; while the authenticator is on, a current code too.
    nlohmann::json setupTotp(std::int64_t userId, const nlohmann::json& body, const std::string& ip);
    nlohmann::json confirmTotp(std::int64_t userId, const nlohmann::json& body, const std::string& ip);
    void disable(std::int64_t userId, const nlohmann::json& body, const std::string& ip);
    nlohmann::json regenerateBackupCodes(std::int64_t userId, const nlohmann::json& body,
                                         const std::string& ip);
    void sendConfirmationCode(std::int64_t userId, const std::string& ip);

    // Checks the current password (or nothing, for an account without one) outside any transaction;
    // `action` names the request in the security log.
    void requirePassword(const UserRecord& user, const nlohmann::json& body, const char* key,
                         const std::string& ip, std::string_view action);
    // Kept here because the account service is built on this one and shares its count of guesses.
    PasswordCheck& passwords() { return passwords_; }

private:
    enum class CodeKind { Totp, Email, Backup };

    // An administrator's unlock lifts the lock before it runs out.
    bool locked(Connection& c, std::int64_t userId);
    std::int64_t lastFreshStart(Connection& c, std::int64_t userId);
    // Logs a wrong code and locks the second step once there are too many.
    void recordFailure(Connection& c, const UserRecord& user, std::string_view type, const std::string& ip,
                       const std::string& details);
    std::optional<std::int64_t> challengeUser(Connection& c, const std::string& token, bool countAttempt);
    void issueEmailCode(Connection& c, const UserRecord& user, const std::string& purpose,
                        const std::string& ip);
    bool checkEmailCode(Connection& c, std::int64_t userId, const std::string& purpose,
                        const std::string& code);
    // The step of an accepted authenticator code, spent unless it is for the pending secret.
    std::optional<std::int64_t> checkTotp(Connection& c, std::int64_t userId, const std::string& code,
                                          bool pending);
    bool checkBackupCode(Connection& c, std::int64_t userId, const std::string& code);
    // Any kind the account has: authenticator, the e-mailed confirmation code, or a backup code.
    std::optional<CodeKind> checkAnyCode(Connection& c, const UserRecord& user, const std::string& code);
    std::vector<std::string> newBackupCodes(Connection& c, std::int64_t userId);
    void afterMethodChange(Connection& c, std::int64_t userId);

    Database& db_;
    const Clock& clock_;
    const ServerKey& key_;
    Mailer& mailer_;
    SessionService& sessions_;
    PasswordCheck passwords_;
};

} // namespace velmora
