#include "auth/two_factor_service.h"

#include "auth/base32.h"
#include "auth/security_log.h"
#include "auth/totp.h"
#include "auth/two_factor_store.h"
#include "auth/user_store.h"
#include "core/api_error.h"
#include "core/tokens.h"
#include "http/json_body.h"

#include <algorithm>
#include <cctype>
#include <sodium.h>

namespace velmora {

namespace {

ApiError wrongCode() {
    return {400, "invalid_code", "Codul nu este corect sau a expirat."};
}

ApiError challengeGone() {
    return {401, "invalid_challenge", "Autentificarea a expirat. Introdu din nou emailul și parola."};
}

ApiError secondStepLocked() {
    return {423, "two_factor_locked",
            "Verificarea în doi pași e blocată temporar după prea multe coduri greșite. Încearcă din nou "
            "peste 15 minute."};
}

std::string trimmed(const std::string& s) {
    const auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return {};
    return s.substr(begin, s.find_last_not_of(" \t\r\n") - begin + 1);
}

std::string normalBackupCode(const std::string& code) {
    std::string out;
    for (unsigned char ch : code)
        if (std::isalnum(ch))
            out += char(std::tolower(ch));
    return out;
}

std::string codeOf(const nlohmann::json& body) {
    return trimmed(JsonBody::text(body, "code").value_or(""));
}

} // namespace

TwoFactorService::TwoFactorService(Database& db, const Clock& clock, const ServerKey& key,
                                   const PasswordHasher& hasher, Mailer& mailer, SessionService& sessions)
    : db_(db)
    , clock_(clock)
    , key_(key)
    , mailer_(mailer)
    , sessions_(sessions)
    , passwords_(db, clock, hasher) {}

nlohmann::json TwoFactorService::challenge(Connection& c, const UserRecord& user, const std::string& ip) {
    const auto now = clock_.now();
    const std::string token = Tokens::random();
    TwoFactorStore::openChallenge(c, Tokens::hash(token), user.id, now + challengeTtl, now);
    auto methods = nlohmann::json::array();
    if (user.totpEnabled)
        methods.push_back("totp");
    if (user.twoFactorEmail)
        methods.push_back("email");
    if (TwoFactorStore::backupCodesLeft(c, user.id) > 0)
        methods.push_back("backup");
    // Without an authenticator the e-mailed code is the way in, so send it at once.
    const bool sendNow = user.twoFactorEmail && !user.totpEnabled;
    if (sendNow)
        issueEmailCode(c, user, "login", ip);
    return {{"twoFactorRequired", true},
            {"challengeToken", token},
            {"methods", methods},
            {"emailCodeSent", sendNow}};
}

bool TwoFactorService::trustedDevice(Connection& c, std::int64_t userId, const std::string& token) {
    if (token.empty())
        return false;
    return TwoFactorStore::trusted(c, Tokens::hash(token), userId, clock_.now());
}

bool TwoFactorService::locked(Connection& c, std::int64_t userId) {
    const auto lockedAt = SecurityLog::lastAt(c, userId, "2fa_locked");
    return lockedAt && *lockedAt + lockSeconds > clock_.now() &&
           SecurityLog::lastAt(c, userId, "account_unlocked").value_or(0) < *lockedAt;
}

std::int64_t TwoFactorService::lastFreshStart(Connection& c, std::int64_t userId) {
    return std::max(SecurityLog::lastAt(c, userId, "2fa_locked").value_or(0),
                    SecurityLog::lastAt(c, userId, "account_unlocked").value_or(0));
}

void TwoFactorService::recordFailure(Connection& c, const UserRecord& user, std::string_view type,
                                     const std::string& ip, const std::string& details) {
    const auto now = clock_.now();
    SecurityLog::record(c, user.id, type, now, ip, details);
    // Only failures after the last lock or unlock count, so either starts a clean count.
    const auto since = std::max(now - failureWindow, lastFreshStart(c, user.id));
    const auto failures = SecurityLog::countSince(c, user.id, "login_2fa_failed", since) +
                          SecurityLog::countSince(c, user.id, "2fa_code_failed", since);
    if (failures < maxFailures)
        return;
    SecurityLog::record(c, user.id, "2fa_locked", now, ip);
    mailer_.secondStepLocked(user.email);
}

std::optional<std::int64_t> TwoFactorService::challengeUser(Connection& c, const std::string& token,
                                                            bool countAttempt) {
    const auto challenge = TwoFactorStore::challenge(c, Tokens::hash(token), clock_.now());
    if (!challenge || challenge->attempts >= maxAttempts)
        return std::nullopt;
    if (countAttempt)
        TwoFactorStore::countChallengeAttempt(c, Tokens::hash(token));
    return challenge->userId;
}

nlohmann::json TwoFactorService::completeSignIn(const nlohmann::json& body, const std::string& ip) {
    const std::string token = JsonBody::text(body, "challengeToken").value_or("");
    const std::string method = JsonBody::text(body, "method").value_or("totp");
    const std::string code = codeOf(body);
    const bool remember = JsonBody::flag(body, "rememberDevice");
    const Device device{JsonBody::text(body, "deviceName").value_or(""),
                        JsonBody::text(body, "deviceType").value_or(""), ip};
    enum class Outcome { NoChallenge, Locked, WrongCode, Ok };
    nlohmann::json answer;
    const auto outcome = db_.write([&](Connection& c) {
        const auto userId = challengeUser(c, token, true);
        if (!userId)
            return Outcome::NoChallenge;
        const auto user = UserStore::find(c, *userId);
        if (!user)
            return Outcome::NoChallenge;
        if (locked(c, user->id))
            return Outcome::Locked;
        const auto now = clock_.now();
        bool ok = false;
        if (method == "totp")
            ok = user->totpEnabled && checkTotp(c, user->id, code, false).has_value();
        else if (method == "email")
            ok = user->twoFactorEmail && checkEmailCode(c, user->id, "login", code);
        else if (method == "backup")
            ok = checkBackupCode(c, user->id, code);
        if (!ok) {
            recordFailure(c, *user, "login_2fa_failed", ip, method);
            return Outcome::WrongCode;
        }
        TwoFactorStore::closeChallenge(c, Tokens::hash(token));
        if (method == "backup")
            SecurityLog::record(c, user->id, "backup_code_used", now, ip);
        SecurityLog::record(c, user->id, "login_ok", now, ip, method);
        UserStore::clearFailedLogins(c, user->id);
        answer = sessions_.open(c, user->id, device, true);
        if (remember) {
            const std::string trusted = Tokens::random();
            TwoFactorStore::trust(c, Tokens::hash(trusted), user->id, now, now + trustedDeviceTtl);
            answer["trustedDeviceToken"] = trusted;
        }
        answer["twoFactorRequired"] = false;
        return Outcome::Ok;
    });
    if (outcome == Outcome::NoChallenge)
        throw challengeGone();
    if (outcome == Outcome::Locked)
        throw secondStepLocked();
    if (outcome == Outcome::WrongCode)
        throw ApiError(401, "invalid_code", "Codul nu este corect sau a expirat.");
    return answer;
}

void TwoFactorService::resendSignInCode(const nlohmann::json& body, const std::string& ip) {
    const std::string token = JsonBody::text(body, "challengeToken").value_or("");
    const bool sent = db_.write([&](Connection& c) {
        const auto userId = challengeUser(c, token, false);
        const auto user = userId ? UserStore::find(c, *userId) : std::nullopt;
        if (!user || !user->twoFactorEmail)
            return false;
        issueEmailCode(c, *user, "login", ip);
        return true;
    });
    if (!sent)
        throw ApiError(400, "invalid_challenge",
                       "Autentificarea a expirat. Introdu din nou emailul și parola.");
}

void TwoFactorService::issueEmailCode(Connection& c, const UserRecord& user, const std::string& purpose,
                                      const std::string& ip) {
    const std::string code = Tokens::digits(6);
    // One live code per purpose: a new one replaces (and so voids) the previous.
    TwoFactorStore::putEmailCode(c, user.id, purpose,
                                 key_.mac(purpose + ":" + std::to_string(user.id) + ":" + code),
                                 clock_.now() + emailCodeTtl);
    if (purpose == "login")
        mailer_.signInCode(user.email, code);
    else if (purpose == "enable_email")
        mailer_.enableCode(user.email, code, ip);
    else
        mailer_.confirmationCode(user.email, code, ip);
}

bool TwoFactorService::checkEmailCode(Connection& c, std::int64_t userId, const std::string& purpose,
                                      const std::string& code) {
    const auto stored = TwoFactorStore::emailCode(c, userId, purpose, clock_.now());
    if (!stored || stored->attempts >= maxAttempts)
        return false;
    if (code.size() == 6 &&
        Tokens::equal(stored->hash, key_.mac(purpose + ":" + std::to_string(userId) + ":" + code))) {
        TwoFactorStore::removeEmailCode(c, userId, purpose);
        return true;
    }
    TwoFactorStore::countEmailCodeAttempt(c, userId, purpose);
    return false;
}

std::optional<std::int64_t> TwoFactorService::checkTotp(Connection& c, std::int64_t userId,
                                                        const std::string& code, bool pending) {
    const auto secrets = TwoFactorStore::totp(c, userId);
    if (!secrets)
        return std::nullopt;
    const auto& sealed = pending ? secrets->pendingSecret : secrets->secret;
    if (!sealed)
        return std::nullopt;
    const auto secret = key_.open(*sealed);
    if (!secret)
        return std::nullopt;
    const auto step = Totp::match(*secret, code, clock_.now(), pending ? 0 : secrets->lastStep);
    if (!step || pending)
        return step;
    return TwoFactorStore::spendTotpStep(c, userId, *step) ? step : std::nullopt;
}

bool TwoFactorService::checkBackupCode(Connection& c, std::int64_t userId, const std::string& code) {
    const std::string normal = normalBackupCode(code);
    if (normal.empty())
        return false;
    return TwoFactorStore::spendBackupCode(c, userId, key_.mac("backup:" + normal), clock_.now());
}

std::optional<TwoFactorService::CodeKind>
TwoFactorService::checkAnyCode(Connection& c, const UserRecord& user, const std::string& code) {
    if (user.totpEnabled && checkTotp(c, user.id, code, false).has_value())
        return CodeKind::Totp;
    if (checkEmailCode(c, user.id, "confirm", code))
        return CodeKind::Email;
    if (checkBackupCode(c, user.id, code))
        return CodeKind::Backup;
    return std::nullopt;
}

std::vector<std::string> TwoFactorService::newBackupCodes(Connection& c, std::int64_t userId) {
    static constexpr std::string_view alphabet = "abcdefghjkmnpqrstuvwxyz23456789";
    std::vector<std::string> codes, hashes;
    for (int i = 0; i < backupCodeCount; ++i) {
        std::string code;
        for (int j = 0; j < 10; ++j)
            code += alphabet[randombytes_uniform(std::uint32_t(alphabet.size()))];
        hashes.push_back(key_.mac("backup:" + code));
        codes.push_back(code.substr(0, 5) + "-" + code.substr(5));
    }
    TwoFactorStore::replaceBackupCodes(c, userId, hashes);
    return codes;
}

void TwoFactorService::afterMethodChange(Connection& c, std::int64_t userId) {
    const auto user = UserStore::get(c, userId);
    if (user.twoFactorOn())
        return;
    // With no second step left, its leftovers must not linger.
    TwoFactorStore::forget(c, userId);
}

void TwoFactorService::requirePassword(const UserRecord& user, const nlohmann::json& body, const char* key,
                                       const std::string& ip, std::string_view action) {
    passwords_.require(user, JsonBody::text(body, key), ip, action);
}

nlohmann::json TwoFactorService::enableEmail(std::int64_t userId, const nlohmann::json& body,
                                             const std::string& ip) {
    const bool withCode = JsonBody::has(body, "code");
    const std::string code = codeOf(body);
    enum class Outcome { Sent, WrongCode, Enabled, NotVerified };
    nlohmann::json answer = nlohmann::json::object();
    const auto outcome = db_.write([&](Connection& c) {
        const auto user = UserStore::get(c, userId);
        if (!user.emailVerified)
            return Outcome::NotVerified;
        if (!withCode) {
            issueEmailCode(c, user, "enable_email", ip);
            return Outcome::Sent;
        }
        if (!checkEmailCode(c, userId, "enable_email", code))
            return Outcome::WrongCode;
        const bool firstMethod = !user.twoFactorOn();
        TwoFactorStore::setEmailMethod(c, userId, true);
        SecurityLog::record(c, userId, "2fa_enabled", clock_.now(), ip, "email");
        if (firstMethod || TwoFactorStore::backupCodesLeft(c, userId) == 0)
            answer["backupCodes"] = newBackupCodes(c, userId);
        return Outcome::Enabled;
    });
    if (outcome == Outcome::NotVerified)
        throw ApiError(400, "email_not_verified", "Confirmă întâi adresa de email.");
    if (outcome == Outcome::WrongCode)
        throw wrongCode();
    return answer;
}

nlohmann::json TwoFactorService::setupTotp(std::int64_t userId, const nlohmann::json& body,
                                           const std::string& ip) {
    // Turning the authenticator on or replacing it takes the password: with a stolen access token alone,
    // someone else's authenticator could lock the owner out.
    const auto before = db_.read([&](Connection& c) { return UserStore::get(c, userId); });
    requirePassword(before, body, "password", ip,
                    before.totpEnabled ? "replace_authenticator" : "enable_authenticator");
    const std::string code = codeOf(body);
    std::string secret(20, '\0');
    randombytes_buf(secret.data(), secret.size());
    const std::string encoded = Base32::encode(secret);
    enum class Outcome { Locked, WrongCode, Ok };
    std::string email;
    const auto outcome = db_.write([&](Connection& c) {
        const auto user = UserStore::get(c, userId);
        // Replacing a working authenticator takes a code too, as turning it off does.
        if (user.totpEnabled) {
            if (locked(c, userId))
                return Outcome::Locked;
            const auto kind = checkAnyCode(c, user, code);
            if (!kind) {
                recordFailure(c, user, "2fa_code_failed", ip, "totp_setup");
                return Outcome::WrongCode;
            }
            if (*kind == CodeKind::Backup)
                SecurityLog::record(c, userId, "backup_code_used", clock_.now(), ip);
        }
        TwoFactorStore::setPendingTotp(c, userId, key_.seal(secret));
        email = user.email;
        return Outcome::Ok;
    });
    if (outcome == Outcome::Locked)
        throw secondStepLocked();
    if (outcome == Outcome::WrongCode)
        throw wrongCode();
    return {{"otpauthUri", Totp::uri("Velmora", email, encoded)}, {"secret", encoded}};
}

nlohmann::json TwoFactorService::confirmTotp(std::int64_t userId, const nlohmann::json& body,
                                             const std::string& ip) {
    const std::string code = codeOf(body);
    nlohmann::json answer = nlohmann::json::object();
    const bool ok = db_.write([&](Connection& c) {
        const auto user = UserStore::get(c, userId);
        // The confirming code spends its own step, which may be the next one.
        const auto step = checkTotp(c, userId, code, true);
        if (!step)
            return false;
        TwoFactorStore::confirmPendingTotp(c, userId, *step);
        SecurityLog::record(c, userId, "2fa_enabled", clock_.now(), ip, "totp");
        if (!user.twoFactorOn() || TwoFactorStore::backupCodesLeft(c, userId) == 0)
            answer["backupCodes"] = newBackupCodes(c, userId);
        return true;
    });
    if (!ok)
        throw wrongCode();
    return answer;
}

void TwoFactorService::disable(std::int64_t userId, const nlohmann::json& body, const std::string& ip) {
    const std::string method = JsonBody::requireText(body, "method");
    if (method != "email" && method != "totp")
        throw ApiError(400, "invalid_method", "Metoda trebuie să fie „email” sau „totp”.");
    const std::string code = codeOf(body);
    requirePassword(db_.read([&](Connection& c) { return UserStore::get(c, userId); }), body, "password", ip,
                    "disable_2fa");
    enum class Outcome { Locked, WrongCode, Ok };
    const auto outcome = db_.write([&](Connection& c) {
        const auto user = UserStore::get(c, userId);
        if (locked(c, userId))
            return Outcome::Locked;
        const auto kind = checkAnyCode(c, user, code);
        if (!kind) {
            recordFailure(c, user, "2fa_code_failed", ip, "disable");
            return Outcome::WrongCode;
        }
        if (*kind == CodeKind::Backup)
            SecurityLog::record(c, userId, "backup_code_used", clock_.now(), ip);
        if (method == "email")
            TwoFactorStore::setEmailMethod(c, userId, false);
        else
            TwoFactorStore::disableTotp(c, userId);
        SecurityLog::record(c, userId, "2fa_disabled", clock_.now(), ip, method);
        afterMethodChange(c, userId);
        return Outcome::Ok;
    });
    if (outcome == Outcome::Locked)
        throw secondStepLocked();
    if (outcome == Outcome::WrongCode)
        throw wrongCode();
}

nlohmann::json TwoFactorService::regenerateBackupCodes(std::int64_t userId, const nlohmann::json& body,
                                                       const std::string& ip) {
    const std::string code = codeOf(body);
    const auto user = db_.read([&](Connection& c) { return UserStore::get(c, userId); });
    if (!user.twoFactorOn())
        throw ApiError(400, "two_factor_off", "Activează întâi verificarea în doi pași.");
    requirePassword(user, body, "password", ip, "backup_codes");
    std::vector<std::string> codes;
    enum class Outcome { Locked, WrongCode, Ok };
    const auto outcome = db_.write([&](Connection& c) {
        if (locked(c, userId))
            return Outcome::Locked;
        const auto current = UserStore::get(c, userId);
        if (!checkAnyCode(c, current, code)) {
            recordFailure(c, current, "2fa_code_failed", ip, "backup_codes");
            return Outcome::WrongCode;
        }
        codes = newBackupCodes(c, userId);
        SecurityLog::record(c, userId, "backup_codes_generated", clock_.now(), ip);
        return Outcome::Ok;
    });
    if (outcome == Outcome::Locked)
        throw secondStepLocked();
    if (outcome == Outcome::WrongCode)
        throw wrongCode();
    return {{"backupCodes", codes}};
}

void TwoFactorService::sendConfirmationCode(std::int64_t userId, const std::string& ip) {
    db_.write([&](Connection& c) { issueEmailCode(c, UserStore::get(c, userId), "confirm", ip); });
}

} // namespace velmora
