#include "auth/two_factor_store.h"

namespace velmora {

void TwoFactorStore::openChallenge(Connection& c, const std::string& tokenHash, std::int64_t userId,
                                   std::int64_t expiresAt, std::int64_t now) {
    c.prepare("DELETE FROM login_challenges WHERE expires_at <= ?").with(now).run();
    c.prepare("INSERT INTO login_challenges (token_hash, user_id, expires_at) VALUES (?, ?, ?)")
        .with(tokenHash, userId, expiresAt)
        .run();
}

std::optional<Challenge> TwoFactorStore::challenge(Connection& c, const std::string& tokenHash,
                                                   std::int64_t now) {
    auto& s =
        c.prepare("SELECT user_id, attempts FROM login_challenges WHERE token_hash = ? AND expires_at > ?");
    s.with(tokenHash, now);
    std::optional<Challenge> found;
    if (s.step())
        found = Challenge{s.integer(0), s.integer(1)};
    s.reset();
    return found;
}

void TwoFactorStore::countChallengeAttempt(Connection& c, const std::string& tokenHash) {
    c.prepare("UPDATE login_challenges SET attempts = attempts + 1 WHERE token_hash = ?")
        .with(tokenHash)
        .run();
}

void TwoFactorStore::closeChallenge(Connection& c, const std::string& tokenHash) {
    c.prepare("DELETE FROM login_challenges WHERE token_hash = ?").with(tokenHash).run();
}

void TwoFactorStore::putEmailCode(Connection& c, std::int64_t userId, const std::string& purpose,
                                  const std::string& codeHash, std::int64_t expiresAt) {
    c.prepare("INSERT OR REPLACE INTO email_codes (user_id, purpose, code_hash, expires_at, attempts) "
              "VALUES (?, ?, ?, ?, 0)")
        .with(userId, purpose, codeHash, expiresAt)
        .run();
}

std::optional<EmailCode> TwoFactorStore::emailCode(Connection& c, std::int64_t userId,
                                                   const std::string& purpose, std::int64_t now) {
    auto& s = c.prepare(
        "SELECT code_hash, attempts FROM email_codes WHERE user_id = ? AND purpose = ? AND expires_at > ?");
    s.with(userId, purpose, now);
    std::optional<EmailCode> code;
    if (s.step())
        code = EmailCode{s.text(0), s.integer(1)};
    s.reset();
    return code;
}

void TwoFactorStore::countEmailCodeAttempt(Connection& c, std::int64_t userId, const std::string& purpose) {
    c.prepare("UPDATE email_codes SET attempts = attempts + 1 WHERE user_id = ? AND purpose = ?")
        .with(userId, purpose)
        .run();
}

void TwoFactorStore::removeEmailCode(Connection& c, std::int64_t userId, const std::string& purpose) {
    c.prepare("DELETE FROM email_codes WHERE user_id = ? AND purpose = ?").with(userId, purpose).run();
}

int TwoFactorStore::backupCodesLeft(Connection& c, std::int64_t userId) {
    auto& s = c.prepare("SELECT COUNT(*) FROM backup_codes WHERE user_id = ? AND used_at IS NULL");
    s.with(userId);
    s.step();
    const int count = int(s.integer(0));
    s.reset();
    return count;
}

void TwoFactorStore::replaceBackupCodes(Connection& c, std::int64_t userId,
                                        const std::vector<std::string>& codeHashes) {
    c.prepare("DELETE FROM backup_codes WHERE user_id = ?").with(userId).run();
    for (const auto& hash : codeHashes)
        c.prepare("INSERT INTO backup_codes (user_id, code_hash) VALUES (?, ?)").with(userId, hash).run();
}

bool TwoFactorStore::spendBackupCode(Connection& c, std::int64_t userId, const std::string& codeHash,
                                     std::int64_t now) {
    return c.prepare(
                "UPDATE backup_codes SET used_at = ? WHERE user_id = ? AND code_hash = ? AND used_at IS NULL")
               .with(now, userId, codeHash)
               .run() == 1;
}

bool TwoFactorStore::trusted(Connection& c, const std::string& tokenHash, std::int64_t userId,
                             std::int64_t now) {
    auto& s =
        c.prepare("SELECT 1 FROM trusted_devices WHERE token_hash = ? AND user_id = ? AND expires_at > ?");
    s.with(tokenHash, userId, now);
    const bool found = s.step();
    s.reset();
    return found;
}

void TwoFactorStore::trust(Connection& c, const std::string& tokenHash, std::int64_t userId, std::int64_t now,
                           std::int64_t expiresAt) {
    c.prepare("INSERT INTO trusted_devices (token_hash, user_id, created_at, expires_at) VALUES (?, "
              "?, ?, ?)")
        .with(tokenHash, userId, now, expiresAt)
        .run();
}

std::vector<TrustedDevice> TwoFactorStore::trustedDevices(Connection& c, std::int64_t userId,
                                                          std::int64_t now) {
    auto& s = c.prepare("SELECT rowid, created_at, expires_at FROM trusted_devices WHERE user_id = ? AND "
                        "expires_at > ? ORDER BY created_at DESC, rowid DESC");
    s.with(userId, now);
    std::vector<TrustedDevice> devices;
    while (s.step())
        devices.push_back({s.integer(0), s.integer(1), s.integer(2)});
    return devices;
}

void TwoFactorStore::forgetTrustedDevices(Connection& c, std::int64_t userId) {
    c.prepare("DELETE FROM trusted_devices WHERE user_id = ?").with(userId).run();
}

bool TwoFactorStore::forgetTrustedDevice(Connection& c, std::int64_t userId, std::int64_t deviceId,
                                         std::int64_t now) {
    return c.prepare("DELETE FROM trusted_devices WHERE rowid = ? AND user_id = ? AND expires_at > ?")
               .with(deviceId, userId, now)
               .run() > 0;
}

void TwoFactorStore::forget(Connection& c, std::int64_t userId) {
    c.prepare("DELETE FROM backup_codes WHERE user_id = ?").with(userId).run();
    forgetTrustedDevices(c, userId);
}

void TwoFactorStore::setEmailMethod(Connection& c, std::int64_t userId, bool on) {
    c.prepare("UPDATE users SET two_factor_email = ? WHERE id = ?").with(on, userId).run();
}

std::optional<TotpSecrets> TwoFactorStore::totp(Connection& c, std::int64_t userId) {
    auto& s = c.prepare("SELECT totp_secret, totp_pending_secret, totp_last_step FROM users WHERE id = ?");
    s.with(userId);
    std::optional<TotpSecrets> secrets;
    if (s.step())
        secrets = TotpSecrets{s.optText(0), s.optText(1), s.integer(2)};
    s.reset();
    return secrets;
}

bool TwoFactorStore::spendTotpStep(Connection& c, std::int64_t userId, std::int64_t step) {
    // The condition makes a code usable once even when two requests race.
    return c.prepare("UPDATE users SET totp_last_step = ? WHERE id = ? AND totp_last_step < ?")
               .with(step, userId, step)
               .run() == 1;
}

void TwoFactorStore::setPendingTotp(Connection& c, std::int64_t userId, const std::string& sealedSecret) {
    c.prepare("UPDATE users SET totp_pending_secret = ? WHERE id = ?").with(sealedSecret, userId).run();
}

void TwoFactorStore::confirmPendingTotp(Connection& c, std::int64_t userId, std::int64_t step) {
    c.prepare("UPDATE users SET totp_secret = totp_pending_secret, totp_pending_secret = NULL, "
              "totp_enabled = 1, totp_last_step = ? WHERE id = ?")
        .with(step, userId)
        .run();
}

void TwoFactorStore::enableTotp(Connection& c, std::int64_t userId, const std::string& sealedSecret) {
    c.prepare("UPDATE users SET totp_secret = ?, totp_enabled = 1 WHERE id = ?")
        .with(sealedSecret, userId)
        .run();
}

void TwoFactorStore::disableTotp(Connection& c, std::int64_t userId) {
    c.prepare("UPDATE users SET totp_enabled = 0, totp_secret = NULL, totp_pending_secret = NULL "
              "WHERE id = ?")
        .with(userId)
        .run();
}

} // namespace velmora
