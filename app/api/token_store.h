#pragma once

#include "platform/secure_store.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <optional>

// The long-lived tokens and the user's preferences in the platform's secure store. A token the
// store refuses is kept in memory instead, so the session still works until the program ends.
class TokenStore {
public:
    explicit TokenStore(std::unique_ptr<SecureStore> store = std::make_unique<SecureStore>());

    QCoro::Task<std::optional<QString>> readRefresh();
    QCoro::Task<> writeRefresh(QString token);
    QCoro::Task<> clearRefresh();

    QCoro::Task<std::optional<QString>> readTrustedDevice();
    QCoro::Task<> writeTrustedDevice(QString token);

    QCoro::Task<std::optional<QString>> readPref(QString name);
    QCoro::Task<> writePref(QString name, QString value);

    // The current refresh token lives only in memory: the next start will not find it.
    bool keepsSessionInMemory() const { return unsavedRefresh_.has_value(); }

private:
    QCoro::Task<std::optional<QString>> read(QString key);
    // Writes to the store, or keeps the value in `unsaved` when the store refuses it.
    QCoro::Task<> writeOrKeep(QString key, QString value, std::optional<QString>& unsaved);

    std::unique_ptr<SecureStore> store_;
    std::optional<QString> unsavedRefresh_;
    std::optional<QString> unsavedTrustedDevice_;
};
