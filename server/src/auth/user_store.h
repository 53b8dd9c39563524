#pragma once

#include "auth/user_record.h"
#include "store/connection.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// A link e-mailed for confirming an address: whose it is and the address it confirms.
struct ConfirmLink {
    std::int64_t userId = 0;
    std::string email;
};

// Accounts and the links e-mailed to them (address confirmation, password reset); links are found by
// the hash of their token.
class UserStore {
public:
    static std::optional<UserRecord> find(Connection& c, std::int64_t id);
    static std::optional<UserRecord> findByEmail(Connection& c, std::string_view email);
    // 404-free variant for handlers that already hold a valid session.
    static UserRecord get(Connection& c, std::int64_t id);
    static bool emailTaken(Connection& c, std::string_view email, std::int64_t exceptUser = 0);

    // A new account whose address is still to be confirmed; answers its id.
    static std::int64_t create(Connection& c, const std::string& email,
                               const std::optional<std::string>& name, const std::string& passwordHash,
                               std::int64_t now);
    // A new account with its address already confirmed; answers its id.
    static std::int64_t createConfirmed(Connection& c, const std::string& email,
                                        const std::optional<std::string>& name,
                                        const std::optional<std::string>& passwordHash,
                                        const std::string& role, std::int64_t now);
    static void remove(Connection& c, std::int64_t userId);
    static void rename(Connection& c, std::int64_t userId, const std::optional<std::string>& name);

    // Locks the account until the given time and starts the count of failures again.
    static void lock(Connection& c, std::int64_t userId, std::int64_t until);
    static void clearFailedLogins(Connection& c, std::int64_t userId);
    static void setPassword(Connection& c, std::int64_t userId, const std::string& passwordHash);
    // A new password after a reset also lifts a lock.
    static void resetPassword(Connection& c, std::int64_t userId, const std::string& passwordHash);

    // Replaces an address not confirmed yet, dropping any pending change.
    static void setEmail(Connection& c, std::int64_t userId, const std::string& email);
    static void setPendingEmail(Connection& c, std::int64_t userId, const std::string& email);
    // The pending address becomes the account's, confirmed.
    static void adoptEmail(Connection& c, std::int64_t userId, const std::string& email);
    static void markVerified(Connection& c, std::int64_t userId);

    // Stores a new link, voiding the user's earlier links of the same purpose.
    static void replaceLink(Connection& c, std::int64_t userId, const std::string& purpose,
                            const std::string& tokenHash, const std::optional<std::string>& email,
                            std::int64_t expiresAt);
    // A confirmation link that has not expired.
    static std::optional<ConfirmLink> confirmLink(Connection& c, const std::string& tokenHash,
                                                  std::int64_t now);
    static void removeLink(Connection& c, const std::string& tokenHash);
    static bool resetLinkValid(Connection& c, const std::string& tokenHash, std::int64_t now);
    // Spends a reset link that has not expired; answers whose it was.
    static std::optional<std::int64_t> spendResetLink(Connection& c, const std::string& tokenHash,
                                                      std::int64_t now);
    // Trimmed, composed and case-folded; the form stored and compared. Empty when the address holds a
    // character no address may hold.
    static std::string normaliseEmail(std::string_view email);
    static bool plausibleEmail(std::string_view email);
};

} // namespace velmora
