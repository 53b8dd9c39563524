#include "auth/password_check.h"

#include "auth/security_log.h"
#include "auth/user_store.h"
#include "core/api_error.h"

namespace velmora {

namespace {

ApiError locked() {
    return {423, "account_locked",
            "Contul e blocat temporar după prea multe încercări greșite. Încearcă din nou peste 15 minute."};
}

} // namespace

PasswordCheck::PasswordCheck(Database& db, const Clock& clock, const PasswordHasher& hasher)
    : db_(db)
    , clock_(clock)
    , hasher_(hasher)
    , throttle_(maxFailures, lockSeconds) {}

LoginThrottle::Guess PasswordCheck::admit(const std::string& email, const std::optional<UserRecord>& user) {
    const auto now = clock_.now();
    // The lock is kept in the database too, so that it outlives a restart.
    if (user && user->lockedUntil && *user->lockedUntil > now)
        throw locked();
    auto guess = throttle_.admit(email, now);
    // Guesses already under way may still lock the account; until they end, this one only waits.
    if (!guess)
        throw throttle_.locked(email, now) ? locked() : ApiError::busy(1);
    return std::move(*guess);
}

void PasswordCheck::logFailure(const UserRecord& user, const std::string& ip, bool nowLocked,
                               std::optional<std::string> action) {
    const auto now = clock_.now();
    db_.write([&](Connection& c) {
        SecurityLog::record(c, user.id, "login_failed", now, ip, std::move(action));
        if (!nowLocked)
            return;
        UserStore::lock(c, user.id, now + lockSeconds);
        SecurityLog::record(c, user.id, "account_locked", now, ip);
    });
}

UserRecord PasswordCheck::signIn(const std::string& email, const std::string& password,
                                 const std::string& ip) {
    const auto user = db_.read([&](Connection& c) { return UserStore::findByEmail(c, email); });
    auto guess = admit(email, user);
    const bool known = user && user->hasPassword();
    // Verified outside the write lock: Argon2id takes a while.
    bool passwordOk = false;
    if (known)
        passwordOk = hasher_.verify(*user->passwordHash, password);
    else
        hasher_.burn(password);
    if (!passwordOk) {
        const bool nowLocked = guess.fail(clock_.now());
        if (known)
            logFailure(*user, ip, nowLocked, std::nullopt);
        throw nowLocked ? locked() : ApiError(401, "invalid_credentials", "Email sau parolă greșită.");
    }
    if (!guess.succeed(clock_.now()))
        throw locked();
    return *user;
}

void PasswordCheck::require(const UserRecord& user, const std::optional<std::string>& password,
                            const std::string& ip, std::string_view action) {
    if (!user.hasPassword())
        return;
    auto guess = admit(user.email, user);
    if (password && hasher_.verify(*user.passwordHash, *password)) {
        if (!guess.succeed(clock_.now()))
            throw locked();
        return;
    }
    const bool nowLocked = guess.fail(clock_.now());
    logFailure(user, ip, nowLocked, std::string(action));
    throw nowLocked ? locked() : ApiError(403, "wrong_password", "Parola actuală nu este corectă.");
}

} // namespace velmora
