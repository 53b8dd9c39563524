#include "auth/account_service.h"

#include "admin/audit_log.h"
#include "auth/keep_an_administrator.h"
#include "auth/personal_data_store.h"
#include "auth/security_log.h"
#include "auth/two_factor_store.h"
#include "auth/user_store.h"
#include "core/api_error.h"
#include "core/iso_time.h"
#include "core/log.h"
#include "core/romanian_count.h"
#include "core/tokens.h"
#include "http/json_body.h"

#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace velmora {

namespace {

// Characters, not bytes: "ș" and an emoji count one each.
std::int32_t characters(const std::string& text) {
    return icu::UnicodeString::fromUTF8(text).countChar32();
}

std::optional<std::string> cleanName(const std::optional<std::string>& name) {
    if (!name)
        return std::nullopt;
    const auto begin = name->find_first_not_of(" \t\r\n");
    if (begin == std::string::npos)
        return std::nullopt;
    std::string out = name->substr(begin, name->find_last_not_of(" \t\r\n") - begin + 1);
    const auto text = icu::UnicodeString::fromUTF8(out);
    for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
        const auto type = u_charType(text.char32At(i));
        if (type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_LINE_SEPARATOR ||
            type == U_PARAGRAPH_SEPARATOR || type == U_SURROGATE || text.char32At(i) == 0xFFFD)
            throw ApiError(400, "invalid_name", "Numele conține caractere nepermise.");
    }
    if (characters(out) > 100)
        throw ApiError(400, "invalid_name", "Numele poate avea cel mult 100 de caractere.");
    return out;
}

Device deviceOf(const nlohmann::json& body, const std::string& ip) {
    return {JsonBody::text(body, "deviceName").value_or(""), JsonBody::text(body, "deviceType").value_or(""),
            ip};
}

std::string validEmail(const nlohmann::json& body, const char* key) {
    const std::string email = UserStore::normaliseEmail(JsonBody::text(body, key).value_or(""));
    if (!UserStore::plausibleEmail(email))
        throw ApiError(400, "invalid_email", "Adresa de email nu este validă.");
    return email;
}

ApiError emailTaken() {
    return {409, "email_taken", "Există deja un cont cu această adresă de email."};
}

nlohmann::json eventsJson(const std::vector<SecurityEvent>& events) {
    auto list = nlohmann::json::array();
    for (const auto& e : events) {
        nlohmann::json event = {{"type", e.type}, {"createdAt", IsoTime::format(e.createdAt)}};
        if (e.ip)
            event["ip"] = *e.ip;
        if (e.details)
            event["details"] = *e.details;
        list.push_back(std::move(event));
    }
    return list;
}

} // namespace

AccountService::AccountService(Database& db, const Clock& clock, const PasswordHasher& hasher,
                               const ServerKey& key, Mailer& mailer, const std::string& publicUrl,
                               SessionService& sessions, TwoFactorService& twoFactor)
    : db_(db)
    , clock_(clock)
    , hasher_(hasher)
    , key_(key)
    , mailer_(mailer)
    , publicUrl_(publicUrl)
    , sessions_(sessions)
    , twoFactor_(twoFactor) {}

void AccountService::checkPasswordRule(const std::string& password) {
    const auto length = characters(password);
    if (length < std::int32_t(minPasswordLength))
        throw ApiError(400, "weak_password", "Parola trebuie să aibă cel puțin 10 caractere.");
    if (length > maxPasswordLength)
        throw ApiError(400, "weak_password", "Parola este prea lungă.");
}

nlohmann::json AccountService::registerAccount(const nlohmann::json& body, const std::string& ip) {
    if (!JsonBody::flag(body, "acceptTerms"))
        throw ApiError(400, "terms", "Trebuie să accepți termenii și politica de confidențialitate.");
    const std::string email = validEmail(body, "email");
    const std::string password = JsonBody::text(body, "password").value_or("");
    checkPasswordRule(password);
    const auto name = cleanName(JsonBody::text(body, "displayName"));
    // Counted before the hash, so a burst from one address costs no hashing either.
    if (const auto wait = registrations_.admit(ip, clock_.now()))
        throw ApiError::tooMany(
            "too_many_registrations",
            "Au fost create prea multe conturi de la această adresă. Încearcă din nou peste " +
                countWords((wait + 59) / 60, "minut", "minute") + ".",
            int(wait));
    const std::string hash = hasher_.hash(password);
    return db_.write([&](Connection& c) {
        if (UserStore::emailTaken(c, email))
            throw emailTaken();
        const auto now = clock_.now();
        const auto userId = UserStore::create(c, email, name, hash, now);
        SecurityLog::record(c, userId, "register", now, ip);
        sendConfirmation(c, userId, email, ip);
        auto answer = sessions_.open(c, userId, deviceOf(body, ip), false);
        answer["twoFactorRequired"] = false;
        return answer;
    });
}

nlohmann::json AccountService::login(const nlohmann::json& body, const std::string& ip) {
    const std::string email = UserStore::normaliseEmail(JsonBody::text(body, "email").value_or(""));
    const std::string password = JsonBody::text(body, "password").value_or("");
    const auto user = twoFactor_.passwords().signIn(email, password, ip);
    const auto now = clock_.now();
    return db_.write([&](Connection& c) {
        UserStore::clearFailedLogins(c, user.id);
        const auto fresh = UserStore::get(c, user.id);
        if (fresh.twoFactorOn() &&
            !twoFactor_.trustedDevice(c, user.id, JsonBody::text(body, "trustedDeviceToken").value_or("")))
            return twoFactor_.challenge(c, fresh, ip);
        SecurityLog::record(c, user.id, "login_ok", now, ip);
        // With a second step on, only a trusted device gets here.
        auto answer = sessions_.open(c, user.id, deviceOf(body, ip), fresh.twoFactorOn());
        answer["twoFactorRequired"] = false;
        return answer;
    });
}

nlohmann::json AccountService::account(std::int64_t userId) {
    return db_.read([&](Connection& c) {
        const auto user = UserStore::get(c, userId);
        nlohmann::json out = {{"id", user.id},
                              {"email", user.email},
                              {"displayName", user.displayName ? nlohmann::json(*user.displayName) : nullptr},
                              {"emailVerified", user.emailVerified},
                              {"hasPassword", user.hasPassword()},
                              {"role", user.role},
                              {"twoFactorEmail", user.twoFactorEmail},
                              {"twoFactorTotp", user.totpEnabled},
                              {"backupCodesRemaining", TwoFactorStore::backupCodesLeft(c, userId)},
                              {"createdAt", IsoTime::format(user.createdAt)}};
        out["pendingEmail"] = user.pendingEmail ? nlohmann::json(*user.pendingEmail) : nullptr;
        return out;
    });
}

void AccountService::rename(std::int64_t userId, const nlohmann::json& body) {
    if (!body.contains("displayName"))
        throw ApiError(400, "invalid_field", "Câmpul „displayName” lipsește.");
    const auto name = cleanName(JsonBody::text(body, "displayName"));
    db_.write([&](Connection& c) { UserStore::rename(c, userId, name); });
}

std::string AccountService::newLink(Connection& c, std::int64_t userId, const std::string& purpose,
                                    const std::optional<std::string>& email, std::int64_t ttl) {
    const std::string token = Tokens::random();
    UserStore::replaceLink(c, userId, purpose, Tokens::hash(token), email, clock_.now() + ttl);
    return token;
}

void AccountService::sendConfirmation(Connection& c, std::int64_t userId, const std::string& email,
                                      const std::string& ip) {
    const std::string token = newLink(c, userId, "confirm_email", email, confirmTtl);
    mailer_.confirmAddress(email, publicUrl_ + "/confirm-email?token=" + token, ip);
}

void AccountService::resendConfirmation(std::int64_t userId, const std::string& ip) {
    const bool sent = db_.write([&](Connection& c) {
        const auto user = UserStore::get(c, userId);
        if (user.pendingEmail) {
            sendConfirmation(c, userId, *user.pendingEmail, ip);
            return true;
        }
        if (user.emailVerified)
            return false;
        sendConfirmation(c, userId, user.email, ip);
        return true;
    });
    if (!sent)
        throw ApiError(409, "already_verified", "Adresa de email este deja confirmată.");
}

nlohmann::json AccountService::changeEmail(std::int64_t userId, const nlohmann::json& body,
                                           const std::string& ip) {
    const std::string email = validEmail(body, "newEmail");
    twoFactor_.requirePassword(db_.read([&](Connection& c) { return UserStore::get(c, userId); }), body,
                               "password", ip, "change_email");
    return db_.write([&](Connection& c) {
        const auto user = UserStore::get(c, userId);
        if (UserStore::emailTaken(c, email, userId))
            throw emailTaken();
        if (email == user.email && !user.pendingEmail)
            throw ApiError(400, "same_email", "Aceasta este deja adresa contului.");
        if (!user.emailVerified) {
            // Nothing confirmed yet: correct the address on the spot.
            UserStore::setEmail(c, userId, email);
            SecurityLog::record(c, userId, "email_changed", clock_.now(), ip);
            sendConfirmation(c, userId, email, ip);
            return nlohmann::json{
                {"message", "Adresa a fost schimbată. Ți-am trimis emailul de confirmare pe " + email + "."}};
        }
        UserStore::setPendingEmail(c, userId, email);
        sendConfirmation(c, userId, email, ip);
        return nlohmann::json{{"message", "Ți-am trimis un link de confirmare pe " + email +
                                              ". Adresa se schimbă după ce deschizi linkul."}};
    });
}

bool AccountService::confirmEmail(const std::string& token, const std::string& ip) {
    return db_.write([&](Connection& c) {
        const auto link = UserStore::confirmLink(c, Tokens::hash(token), clock_.now());
        if (!link)
            return false;
        const auto userId = link->userId;
        const std::string& email = link->email;
        UserStore::removeLink(c, Tokens::hash(token));
        const auto user = UserStore::get(c, userId);
        const auto now = clock_.now();
        if (user.pendingEmail && *user.pendingEmail == email) {
            if (UserStore::emailTaken(c, email, userId))
                return false;
            UserStore::adoptEmail(c, userId, email);
            SecurityLog::record(c, userId, "email_changed", now, ip);
            SecurityLog::record(c, userId, "email_verified", now, ip);
            return true;
        }
        if (user.email != email)
            return false;
        UserStore::markVerified(c, userId);
        SecurityLog::record(c, userId, "email_verified", now, ip);
        return true;
    });
}

nlohmann::json AccountService::forgotPassword(const nlohmann::json& body, const std::string& ip) {
    const std::string email = UserStore::normaliseEmail(JsonBody::text(body, "email").value_or(""));
    // Looked up and mailed after the answer, so neither its time nor a failure tells whether the
    // address has an account.
    background_.post([this, email, ip] {
        try {
            db_.write([&](Connection& c) {
                const auto user = UserStore::findByEmail(c, email);
                if (!user)
                    return;
                const std::string token = newLink(c, user->id, "reset_password", std::nullopt, resetTtl);
                mailer_.resetPassword(user->email, publicUrl_ + "/reset-password?token=" + token, ip);
            });
        } catch (const ApiError& refused) {
            // Over a mail limit: the earlier link stays valid, and the answer was given already.
            Log::info(std::string("password reset not mailed: ") + refused.what());
        }
    });
    return {{"message",
             "Dacă adresa are un cont, ți-am trimis pe email un link pentru parola nouă (valabil o oră)."}};
}

bool AccountService::resetLinkValid(const std::string& token) {
    return db_.read(
        [&](Connection& c) { return UserStore::resetLinkValid(c, Tokens::hash(token), clock_.now()); });
}

std::string AccountService::resetPassword(const std::string& token, const std::string& password,
                                          const std::string& ip) {
    try {
        checkPasswordRule(password);
    } catch (const ApiError& e) {
        return e.what();
    }
    if (!resetLinkValid(token))
        return "Linkul nu mai este valabil. Cere din aplicație un link nou.";
    const std::string hash = hasher_.hash(password);
    const bool done = db_.write([&](Connection& c) {
        const auto userId = UserStore::spendResetLink(c, Tokens::hash(token), clock_.now());
        if (!userId)
            return false;
        UserStore::resetPassword(c, *userId, hash);
        twoFactor_.passwords().forget(UserStore::get(c, *userId).email);
        sessions_.revokeAll(c, *userId);
        SecurityLog::record(c, *userId, "password_reset", clock_.now(), ip);
        return true;
    });
    return done ? std::string() : "Linkul nu mai este valabil. Cere din aplicație un link nou.";
}

void AccountService::changePassword(const AuthContext& who, const nlohmann::json& body,
                                    const std::string& ip) {
    const std::string newPassword = JsonBody::text(body, "newPassword").value_or("");
    const auto user = db_.read([&](Connection& c) { return UserStore::get(c, who.userId); });
    twoFactor_.requirePassword(user, body, "oldPassword", ip, "change_password");
    checkPasswordRule(newPassword);
    const std::string hash = hasher_.hash(newPassword);
    db_.write([&](Connection& c) {
        UserStore::setPassword(c, who.userId, hash);
        sessions_.revokeAll(c, who.userId, who.sessionId);
        SecurityLog::record(c, who.userId, "password_changed", clock_.now(), ip);
    });
}

void AccountService::logoutEverywhere(std::int64_t userId, const std::string& ip) {
    db_.write([&](Connection& c) {
        sessions_.revokeAll(c, userId);
        SecurityLog::record(c, userId, "logout_all", clock_.now(), ip);
    });
}

bool AccountService::closeSession(std::int64_t userId, std::int64_t sessionId, const std::string& ip) {
    return db_.write([&](Connection& c) {
        if (!sessions_.revoke(c, userId, sessionId))
            return false;
        SecurityLog::record(c, userId, "session_revoked", clock_.now(), ip);
        return true;
    });
}

nlohmann::json AccountService::securityEvents(std::int64_t userId) {
    return eventsJson(db_.read([&](Connection& c) { return SecurityLog::list(c, userId); }));
}

nlohmann::json AccountService::exportData(std::int64_t userId, const std::string& ip) {
    db_.write([&](Connection& c) { SecurityLog::record(c, userId, "account_export", clock_.now(), ip); });
    auto out = db_.read([&](Connection& c) {
        auto data = PersonalDataStore::rows(c, userId);
        data["securityEvents"] = eventsJson(SecurityLog::list(c, userId, 100000));
        const auto user = UserStore::get(c, userId);
        data["signInLock"] = {{"failedLogins", user.failedLogins},
                              {"lockedUntil", user.lockedUntil
                                                  ? nlohmann::json(IsoTime::format(*user.lockedUntil))
                                                  : nlohmann::json()}};
        return data;
    });
    out["exportedAt"] = IsoTime::format(clock_.now());
    out["account"] = account(userId);
    return out;
}

void AccountService::deleteAccount(std::int64_t userId, const nlohmann::json& body, const std::string& ip) {
    if (!JsonBody::flag(body, "confirm"))
        throw ApiError(400, "confirm_required", "Confirmă ștergerea contului.");
    twoFactor_.requirePassword(db_.read([&](Connection& c) { return UserStore::get(c, userId); }), body,
                               "password", ip, "delete_account");
    const auto user = db_.write([&](Connection& c) {
        const auto user = UserStore::get(c, userId);
        keepAnAdministrator(c, user);
        PersonalDataStore::erase(c, user);
        // The other personal rows hang off the user through ON DELETE CASCADE.
        UserStore::remove(c, userId);
        // An administrator leaving is logged, like the rest of the log after a deletion, without who it was.
        if (user.role == "ADMIN")
            AuditLog::record(c, 0, "admin_account_delete", "", "Un administrator și-a șters contul.",
                             clock_.now());
        return user;
    });
    for (const auto& email : {std::optional(user.email), user.pendingEmail})
        if (email)
            mailer_.withdraw(*email);
    Log::info("account " + std::to_string(userId) + " deleted");
}

std::int64_t AccountService::ensureAccount(const std::string& rawEmail, const std::string& displayName,
                                           const std::optional<std::string>& password,
                                           const std::string& role) {
    const std::string email = UserStore::normaliseEmail(rawEmail);
    if (!UserStore::plausibleEmail(email))
        throw ApiError(400, "invalid_email", "Adresa de email nu este validă.");
    const std::optional<std::string> hash = password ? std::optional(hasher_.hash(*password)) : std::nullopt;
    return db_.write([&](Connection& c) {
        if (const auto existing = UserStore::findByEmail(c, email))
            return existing->id;
        return UserStore::createConfirmed(c, email, cleanName(displayName), hash, role, clock_.now());
    });
}

std::string AccountService::openAdministrativeSession(std::int64_t userId) {
    return db_.write([&](Connection& c) {
        return sessions_.open(c, userId, {"velmora-server", "cli", ""}, false)["refreshToken"]
            .get<std::string>();
    });
}

void AccountService::enableTotpWithSecret(std::int64_t userId, const std::string& rawSecret) {
    db_.write([&](Connection& c) {
        const auto user = UserStore::get(c, userId);
        if (user.totpEnabled)
            return;
        TwoFactorStore::enableTotp(c, userId, key_.seal(rawSecret));
    });
}

} // namespace velmora
