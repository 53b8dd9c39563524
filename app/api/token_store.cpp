#include "api/token_store.h"

namespace {

const QString refreshKey = QStringLiteral("vl_prod_refresh_token");
const QString trustedDeviceKey = QStringLiteral("vl_prod_trusted_device");

QString prefKey(const QString& name) {
    return QStringLiteral("vl_prod_pref_") + name;
}

} // namespace

TokenStore::TokenStore(std::unique_ptr<SecureStore> store)
    : store_(std::move(store)) {}

QCoro::Task<std::optional<QString>> TokenStore::readRefresh() {
    if (unsavedRefresh_)
        co_return unsavedRefresh_;
    co_return co_await read(refreshKey);
}

QCoro::Task<> TokenStore::writeRefresh(QString token) {
    return writeOrKeep(refreshKey, std::move(token), unsavedRefresh_);
}

QCoro::Task<> TokenStore::clearRefresh() {
    unsavedRefresh_.reset();
    try {
        co_await store_->remove(refreshKey);
    } catch (const SecureStoreError&) {
        // A token that cannot be deleted is rejected by the service anyway.
    }
}

QCoro::Task<std::optional<QString>> TokenStore::readTrustedDevice() {
    if (unsavedTrustedDevice_)
        co_return unsavedTrustedDevice_;
    co_return co_await read(trustedDeviceKey);
}

QCoro::Task<> TokenStore::writeTrustedDevice(QString token) {
    return writeOrKeep(trustedDeviceKey, std::move(token), unsavedTrustedDevice_);
}

QCoro::Task<std::optional<QString>> TokenStore::readPref(QString name) {
    return read(prefKey(name));
}

QCoro::Task<> TokenStore::writePref(QString name, QString value) {
    try {
        co_await store_->write(prefKey(name), value);
    } catch (const SecureStoreError&) {
        // A lost preference only means the default next time.
    }
}

QCoro::Task<std::optional<QString>> TokenStore::read(QString key) {
    try {
        co_return co_await store_->read(key);
    } catch (const SecureStoreError&) {
        co_return std::nullopt;
    }
}

QCoro::Task<> TokenStore::writeOrKeep(QString key, QString value, std::optional<QString>& unsaved) {
    try {
        co_await store_->write(key, value);
        unsaved.reset();
    } catch (const SecureStoreError&) {
        unsaved = value;
    }
}
