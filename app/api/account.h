#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// The signed-in user, as GET /api/auth/me answers it.
class Account {
public:
    explicit Account(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    int id() const;
    std::optional<QString> email() const;
    std::optional<QString> displayName() const;
    bool emailVerified() const;
    bool hasPassword() const;
    // "USER" when missing.
    QString role() const;
    bool isAdmin() const;
    bool twoFactorEmail() const;
    bool twoFactorTotp() const;
    int backupCodesRemaining() const;

private:
    QJsonObject data_;
};
