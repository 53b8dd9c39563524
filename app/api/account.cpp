#include "api/account.h"

#include "api/json_readers.h"

Account::Account(QJsonObject data)
    : data_(std::move(data)) {}

int Account::id() const {
    return readInt(data_.value(QLatin1String("id")));
}

std::optional<QString> Account::email() const {
    return readTextOrNone(data_.value(QLatin1String("email")));
}

std::optional<QString> Account::displayName() const {
    return readTextOrNone(data_.value(QLatin1String("displayName")));
}

bool Account::emailVerified() const {
    return readFlag(data_.value(QLatin1String("emailVerified")));
}

bool Account::hasPassword() const {
    return readFlag(data_.value(QLatin1String("hasPassword")));
}

QString Account::role() const {
    return readTextOrNone(data_.value(QLatin1String("role"))).value_or(QStringLiteral("USER"));
}

bool Account::isAdmin() const {
    return role() == QLatin1String("ADMIN");
}

bool Account::twoFactorEmail() const {
    return readFlag(data_.value(QLatin1String("twoFactorEmail")));
}

bool Account::twoFactorTotp() const {
    return readFlag(data_.value(QLatin1String("twoFactorTotp")));
}

int Account::backupCodesRemaining() const {
    return readInt(data_.value(QLatin1String("backupCodesRemaining")));
}
