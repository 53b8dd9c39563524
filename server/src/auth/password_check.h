#pragma once

#include "auth/login_throttle.h"
#include "auth/password_hasher.h"
#include "auth/user_record.h"
#include "core/clock.h"
#include "store/database.h"

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The account's password, checked at sign-in and before a change that needs it. Wrong passwords at
// either count toward one lock per address and go to the security log, so a stolen access token
// gives no more guesses than the sign-in form.
class PasswordCheck {
public:
    static constexpr int maxFailures = 5;
    static constexpr std::int64_t lockSeconds = 15 * 60;

    PasswordCheck(Database& db, const Clock& clock, const PasswordHasher& hasher);

    // The account the address and password sign in to; 401 when either is wrong, 423 while locked.
    UserRecord signIn(const std::string& email, const std::string& password, const std::string& ip);
    // Nothing for an account without a password; 403 when the password is missing or wrong, 423 while
    // locked. `action` names the request in the log.
    void require(const UserRecord& user, const std::optional<std::string>& password, const std::string& ip,
                 std::string_view action);
    // A new password, or an administrator, lifts the lock; the guesses counted in memory go with it.
    void forget(const std::string& email) { throttle_.clear(email); }

private:
    LoginThrottle::Guess admit(const std::string& email, const std::optional<UserRecord>& user);
    // Logs the wrong password of a known account and stores the lock it caused.
    void logFailure(const UserRecord& user, const std::string& ip, bool nowLocked,
                    std::optional<std::string> action);

    Database& db_;
    const Clock& clock_;
    const PasswordHasher& hasher_;
    LoginThrottle throttle_;
};

} // namespace velmora
