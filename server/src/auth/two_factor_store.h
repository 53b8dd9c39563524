#pragma once

#include "store/connection.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmora {

// A sign-in waiting for its second step.
struct Challenge {
    std::int64_t userId = 0;
    std::int64_t attempts = 0;
};

// An e-mailed code, kept as its keyed hash.
struct EmailCode {
    std::string hash;
    std::int64_t attempts = 0;
};

struct TrustedDevice {
    std::int64_t id = 0;
    std::int64_t createdAt = 0;
    std::int64_t expiresAt = 0;
};

// The account's authenticator secrets, sealed with the server key, and the last step a code was spent for.
struct TotpSecrets {
    std::optional<std::string> secret;
    std::optional<std::string> pendingSecret;
    std::int64_t lastStep = 0;
};

// The second sign-in step: pending challenges, e-mailed codes, backup codes, trusted devices and the
// account's second-step settings. Tokens and codes are found by their hashes.
class TwoFactorStore {
public:
    // Opens a challenge, dropping those that have expired.
    static void openChallenge(Connection& c, const std::string& tokenHash, std::int64_t userId,
                              std::int64_t expiresAt, std::int64_t now);
    // A challenge that has not expired.
    static std::optional<Challenge> challenge(Connection& c, const std::string& tokenHash, std::int64_t now);
    static void countChallengeAttempt(Connection& c, const std::string& tokenHash);
    static void closeChallenge(Connection& c, const std::string& tokenHash);

    // One live code per purpose: a new one replaces the previous.
    static void putEmailCode(Connection& c, std::int64_t userId, const std::string& purpose,
                             const std::string& codeHash, std::int64_t expiresAt);
    // A code of that purpose that has not expired.
    static std::optional<EmailCode> emailCode(Connection& c, std::int64_t userId, const std::string& purpose,
                                              std::int64_t now);
    static void countEmailCodeAttempt(Connection& c, std::int64_t userId, const std::string& purpose);
    static void removeEmailCode(Connection& c, std::int64_t userId, const std::string& purpose);

    static int backupCodesLeft(Connection& c, std::int64_t userId);
    static void replaceBackupCodes(Connection& c, std::int64_t userId,
                                   const std::vector<std::string>& codeHashes);
    // False when the code is not one of the user's unused ones.
    static bool spendBackupCode(Connection& c, std::int64_t userId, const std::string& codeHash,
                                std::int64_t now);

    static bool trusted(Connection& c, const std::string& tokenHash, std::int64_t userId, std::int64_t now);
    static void trust(Connection& c, const std::string& tokenHash, std::int64_t userId, std::int64_t now,
                      std::int64_t expiresAt);
    // The account's trusted devices that have not expired, the newest first.
    static std::vector<TrustedDevice> trustedDevices(Connection& c, std::int64_t userId, std::int64_t now);
    static void forgetTrustedDevices(Connection& c, std::int64_t userId);
    // False when it is not one of the user's trusted devices that have not expired.
    static bool forgetTrustedDevice(Connection& c, std::int64_t userId, std::int64_t deviceId,
                                    std::int64_t now);
    // Drops the backup codes and trusted devices of an account left without a second step.
    static void forget(Connection& c, std::int64_t userId);

    static void setEmailMethod(Connection& c, std::int64_t userId, bool on);
    static std::optional<TotpSecrets> totp(Connection& c, std::int64_t userId);
    // Records the step a code was spent for; false when that step or a later one was spent already.
    static bool spendTotpStep(Connection& c, std::int64_t userId, std::int64_t step);
    static void setPendingTotp(Connection& c, std::int64_t userId, const std::string& sealedSecret);
    // The pending secret becomes the account's, with the step its confirming code spent.
    static void confirmPendingTotp(Connection& c, std::int64_t userId, std::int64_t step);
    static void enableTotp(Connection& c, std::int64_t userId, const std::string& sealedSecret);
    static void disableTotp(Connection& c, std::int64_t userId);
};

} // namespace velmora
