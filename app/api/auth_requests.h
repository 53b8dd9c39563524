#pragma once

#include <QString>

// The service requests of signing in and registering.
namespace AuthRequests {

inline const QString kLogin = QStringLiteral("/api/auth/login");
inline const QString kRegister = QStringLiteral("/api/auth/register");
inline const QString kForgotPassword = QStringLiteral("/api/auth/forgot-password");
inline const QString kSecondStep = QStringLiteral("/api/auth/login/2fa");
inline const QString kSendEmailCode = QStringLiteral("/api/auth/2fa/email/send");

} // namespace AuthRequests
