#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// The service requests of the signed-in account: their paths, and the bodies sent from more than
// one screen.
namespace AccountRequests {

inline const QString kMe = QStringLiteral("/api/auth/me");
inline const QString kResendConfirmation = QStringLiteral("/api/auth/verify-email/resend");
inline const QString kChangeEmail = QStringLiteral("/api/auth/change-email");
inline const QString kChangePassword = QStringLiteral("/api/auth/change-password");
inline const QString kExport = QStringLiteral("/api/auth/account/export");
inline const QString kDelete = QStringLiteral("/api/auth/account/delete");
inline const QString kConfirmationCode = QStringLiteral("/api/auth/2fa/code");
inline const QString kEnableEmailCode = QStringLiteral("/api/auth/2fa/email/enable");
inline const QString kAuthenticatorSetup = QStringLiteral("/api/auth/2fa/totp/setup");
inline const QString kAuthenticatorConfirm = QStringLiteral("/api/auth/2fa/totp/confirm");
inline const QString kDisableMethod = QStringLiteral("/api/auth/2fa/disable");
inline const QString kBackupCodes = QStringLiteral("/api/auth/2fa/backup-codes");
inline const QString kSessions = QStringLiteral("/api/auth/sessions");
inline const QString kSecurityEvents = QStringLiteral("/api/auth/security-events");

inline const QString kTrustedDevices = QStringLiteral("/api/auth/trusted-devices");

inline QString session(const QString& id) {
    return kSessions + u'/' + id;
}

inline QString trustedDevice(const QString& id) {
    return kTrustedDevices + u'/' + id;
}

// password: null for an account without one.
inline QJsonObject changeEmailBody(const QString& newEmail, const QJsonValue& password) {
    return {{QStringLiteral("newEmail"), newEmail}, {QStringLiteral("password"), password}};
}

} // namespace AccountRequests
