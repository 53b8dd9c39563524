#include "auth/user_store.h"

#include "core/api_error.h"

#include <algorithm>
#include <cctype>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

namespace velmora {

namespace {

constexpr const char* columns =
    "id, email, pending_email, display_name, password_hash, email_verified, role, created_at, failed_logins, "
    "locked_until, two_factor_email, totp_enabled FROM users ";

UserRecord read(const Statement& s) {
    UserRecord u;
    u.id = s.integer(0);
    u.email = s.text(1);
    u.pendingEmail = s.optText(2);
    u.displayName = s.optText(3);
    u.passwordHash = s.optText(4);
    u.emailVerified = s.integer(5) != 0;
    u.role = s.text(6);
    u.createdAt = s.integer(7);
    u.failedLogins = int(s.integer(8));
    u.lockedUntil = s.optInteger(9);
    u.twoFactorEmail = s.integer(10) != 0;
    u.totpEnabled = s.integer(11) != 0;
    return u;
}

} // namespace

std::optional<UserRecord> UserStore::find(Connection& c, std::int64_t id) {
    auto& s = c.prepare(std::string("SELECT ") + columns + "WHERE id = ?");
    s.with(id);
    if (!s.step())
        return std::nullopt;
    auto user = read(s);
    s.reset();
    return user;
}

std::optional<UserRecord> UserStore::findByEmail(Connection& c, std::string_view email) {
    auto& s = c.prepare(std::string("SELECT ") + columns + "WHERE email = ?");
    s.with(email);
    if (!s.step())
        return std::nullopt;
    auto user = read(s);
    s.reset();
    return user;
}

UserRecord UserStore::get(Connection& c, std::int64_t id) {
    auto user = find(c, id);
    if (!user)
        throw ApiError::unauthorized();
    return *user;
}

bool UserStore::emailTaken(Connection& c, std::string_view email, std::int64_t exceptUser) {
    auto& s = c.prepare("SELECT 1 FROM users WHERE email = ? AND id <> ?");
    s.with(email, exceptUser);
    const bool taken = s.step();
    s.reset();
    return taken;
}

std::int64_t UserStore::create(Connection& c, const std::string& email,
                               const std::optional<std::string>& name, const std::string& passwordHash,
                               std::int64_t now) {
    c.prepare("INSERT INTO users (email, display_name, password_hash, created_at) VALUES (?, ?, ?, ?)")
        .with(email, name, passwordHash, now)
        .run();
    return c.lastInsertId();
}

std::int64_t UserStore::createConfirmed(Connection& c, const std::string& email,
                                        const std::optional<std::string>& name,
                                        const std::optional<std::string>& passwordHash,
                                        const std::string& role, std::int64_t now) {
    c.prepare("INSERT INTO users (email, display_name, password_hash, email_verified, role, created_at) "
              "VALUES (?, ?, ?, 1, ?, ?)")
        .with(email, name, passwordHash, role, now)
        .run();
    return c.lastInsertId();
}

void UserStore::remove(Connection& c, std::int64_t userId) {
    c.prepare("DELETE FROM users WHERE id = ?").with(userId).run();
}

void UserStore::rename(Connection& c, std::int64_t userId, const std::optional<std::string>& name) {
    c.prepare("UPDATE users SET display_name = ? WHERE id = ?").with(name, userId).run();
}

void UserStore::lock(Connection& c, std::int64_t userId, std::int64_t until) {
    c.prepare("UPDATE users SET failed_logins = 0, locked_until = ? WHERE id = ?").with(until, userId).run();
}

void UserStore::clearFailedLogins(Connection& c, std::int64_t userId) {
    c.prepare("UPDATE users SET failed_logins = 0, locked_until = NULL WHERE id = ?").with(userId).run();
}

void UserStore::setPassword(Connection& c, std::int64_t userId, const std::string& passwordHash) {
    c.prepare("UPDATE users SET password_hash = ? WHERE id = ?").with(passwordHash, userId).run();
}

void UserStore::resetPassword(Connection& c, std::int64_t userId, const std::string& passwordHash) {
    c.prepare("UPDATE users SET password_hash = ?, failed_logins = 0, locked_until = NULL WHERE id = ?")
        .with(passwordHash, userId)
        .run();
}

void UserStore::setEmail(Connection& c, std::int64_t userId, const std::string& email) {
    c.prepare("UPDATE users SET email = ?, pending_email = NULL WHERE id = ?").with(email, userId).run();
}

void UserStore::setPendingEmail(Connection& c, std::int64_t userId, const std::string& email) {
    c.prepare("UPDATE users SET pending_email = ? WHERE id = ?").with(email, userId).run();
}

void UserStore::adoptEmail(Connection& c, std::int64_t userId, const std::string& email) {
    c.prepare("UPDATE users SET email = ?, pending_email = NULL, email_verified = 1 WHERE id = ?")
        .with(email, userId)
        .run();
}

void UserStore::markVerified(Connection& c, std::int64_t userId) {
    c.prepare("UPDATE users SET email_verified = 1 WHERE id = ?").with(userId).run();
}

void UserStore::replaceLink(Connection& c, std::int64_t userId, const std::string& purpose,
                            const std::string& tokenHash, const std::optional<std::string>& email,
                            std::int64_t expiresAt) {
    c.prepare("DELETE FROM link_tokens WHERE user_id = ? AND purpose = ?").with(userId, purpose).run();
    c.prepare(
         "INSERT INTO link_tokens (token_hash, user_id, purpose, email, expires_at) VALUES (?, ?, ?, ?, ?)")
        .with(tokenHash, userId, purpose, email, expiresAt)
        .run();
}

std::optional<ConfirmLink> UserStore::confirmLink(Connection& c, const std::string& tokenHash,
                                                  std::int64_t now) {
    auto& s =
        c.prepare("SELECT user_id, email FROM link_tokens WHERE token_hash = ? AND purpose = 'confirm_email' "
                  "AND expires_at > ?");
    s.with(tokenHash, now);
    std::optional<ConfirmLink> link;
    if (s.step())
        link = ConfirmLink{s.integer(0), s.text(1)};
    s.reset();
    return link;
}

void UserStore::removeLink(Connection& c, const std::string& tokenHash) {
    c.prepare("DELETE FROM link_tokens WHERE token_hash = ?").with(tokenHash).run();
}

bool UserStore::resetLinkValid(Connection& c, const std::string& tokenHash, std::int64_t now) {
    auto& s = c.prepare("SELECT 1 FROM link_tokens WHERE token_hash = ? AND purpose = 'reset_password' "
                        "AND expires_at > ?");
    s.with(tokenHash, now);
    const bool valid = s.step();
    s.reset();
    return valid;
}

std::optional<std::int64_t> UserStore::spendResetLink(Connection& c, const std::string& tokenHash,
                                                      std::int64_t now) {
    auto& s = c.prepare("DELETE FROM link_tokens WHERE token_hash = ? AND purpose = 'reset_password' "
                        "AND expires_at > ? RETURNING user_id");
    s.with(tokenHash, now);
    std::optional<std::int64_t> userId;
    if (s.step())
        userId = s.integer(0);
    s.reset();
    return userId;
}

std::string UserStore::normaliseEmail(std::string_view email) {
    const auto begin = email.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos)
        return {};
    const auto end = email.find_last_not_of(" \t\r\n");
    const auto trimmed = icu::UnicodeString::fromUTF8(email.substr(begin, end - begin + 1));
    // Invisible, control and separator characters, and those that split an address list or a
    // header, make an address refused rather than silently kept.
    for (std::int32_t i = 0; i < trimmed.length(); i = trimmed.moveIndex32(i, 1)) {
        const UChar32 ch = trimmed.char32At(i);
        const auto type = u_charType(ch);
        if (ch == 0xFFFD || ch == ',' || ch == ';' || ch == '<' || ch == '>' || ch == '"' || ch == '\\' ||
            type == U_CONTROL_CHAR || type == U_FORMAT_CHAR || type == U_LINE_SEPARATOR ||
            type == U_PARAGRAPH_SEPARATOR || type == U_SPACE_SEPARATOR || type == U_UNASSIGNED ||
            type == U_PRIVATE_USE_CHAR || type == U_SURROGATE)
            return {};
    }
    // One form per address: composed (NFC) and case-folded, so "ÉLEV@" and "élev@" are one account.
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString folded = nfc->normalize(trimmed, status);
    folded.foldCase();
    const icu::UnicodeString normal = nfc->normalize(folded, status);
    if (U_FAILURE(status))
        return {};
    std::string out;
    normal.toUTF8String(out);
    return out;
}

bool UserStore::plausibleEmail(std::string_view email) {
    const auto at = email.find('@');
    if (email.size() > 254 || at == std::string_view::npos || at == 0 ||
        email.find('@', at + 1) != email.npos)
        return false;
    const auto domain = email.substr(at + 1);
    const auto dot = domain.find('.');
    if (dot == std::string_view::npos || dot == 0 || domain.back() == '.')
        return false;
    return std::none_of(email.begin(), email.end(), [](unsigned char ch) {
        return std::isspace(ch) || ch < 0x20 || ch == '<' || ch == '>';
    });
}

} // namespace velmora
