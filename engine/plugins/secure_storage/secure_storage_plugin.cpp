#include "secret_service_read.h"
#include "velmora_secure_storage_plugin.h"
#include "velmora_services.h"

#include <QCoreApplication>
#include <optional>
#include <qt6keychain/keychain.h>

namespace {

QString keychainService() {
    return QStringLiteral("velmora");
}

// Reports an outcome to the caller; queued, so that the callback never runs inside the caller's
// own call, even when the keychain fails at once.
void report(VelmoraSecureStorageStatus status, std::optional<QByteArray> value, const QByteArray& error,
            VelmoraSecureStorageCallback callback, void* userData) {
    if (!callback)
        return;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [=] {
            const bool hasValue = status == VELMORA_SECURE_STORAGE_OK && value.has_value();
            callback(userData, status, hasValue ? value->constData() : nullptr,
                     status == VELMORA_SECURE_STORAGE_ERROR ? error.constData() : nullptr);
        },
        Qt::QueuedConnection);
}

void complete(const QKeychain::Job& job, std::optional<QByteArray> value,
              VelmoraSecureStorageCallback callback, void* userData) {
    switch (job.error()) {
    case QKeychain::NoError:
        report(VELMORA_SECURE_STORAGE_OK, std::move(value), {}, callback, userData);
        break;
    case QKeychain::EntryNotFound:
        report(VELMORA_SECURE_STORAGE_NOT_FOUND, std::nullopt, {}, callback, userData);
        break;
    default:
        report(VELMORA_SECURE_STORAGE_ERROR, std::nullopt, job.errorString().toUtf8(), callback, userData);
        break;
    }
}

// QtKeychain runs its jobs one after another; a read that finds one queued joins the queue, so
// that it sees the writes asked for before it.
int queuedKeychainJobs = 0;

template <typename JobType, typename Prepare, typename Result>
void runJob(const char* key, VelmoraSecureStorageCallback callback, void* userData, Prepare prepare,
            Result result) {
    auto* job = new JobType(keychainService());
    job->setKey(QString::fromUtf8(key ? key : ""));
    prepare(*job);
    QObject::connect(job, &QKeychain::Job::finished, job, [=](QKeychain::Job*) {
        --queuedKeychainJobs;
        complete(*job, result(*job), callback, userData);
    });
    ++queuedKeychainJobs;
    job->start();
}

void readWithKeychain(const char* key, VelmoraSecureStorageCallback callback, void* userData) {
    runJob<QKeychain::ReadPasswordJob>(
        key, callback, userData, [](QKeychain::ReadPasswordJob&) {},
        [](QKeychain::ReadPasswordJob& job) { return std::optional(job.textData().toUtf8()); });
}

// Reads go to the Secret Service first, so that the reads at start (theme, session) do not load
// libsecret; writes and removals, and reads it cannot settle, go through QtKeychain.
void readValue(const char* key, VelmoraSecureStorageCallback callback, void* userData) {
    if (queuedKeychainJobs > 0 || !SecretServiceRead::usable()) {
        readWithKeychain(key, callback, userData);
        return;
    }
    const QByteArray utf8Key(key ? key : "");
    SecretServiceRead::start(keychainService(), QString::fromUtf8(utf8Key),
                             [=](SecretServiceRead::Outcome outcome, const QByteArray& value) {
                                 switch (outcome) {
                                 case SecretServiceRead::Outcome::Found:
                                     report(VELMORA_SECURE_STORAGE_OK, value, {}, callback, userData);
                                     break;
                                 case SecretServiceRead::Outcome::Absent:
                                     report(VELMORA_SECURE_STORAGE_NOT_FOUND, std::nullopt, {}, callback,
                                            userData);
                                     break;
                                 case SecretServiceRead::Outcome::Undecided:
                                     readWithKeychain(utf8Key.constData(), callback, userData);
                                     break;
                                 }
                             });
}

void writeValue(const char* key, const char* value, VelmoraSecureStorageCallback callback, void* userData) {
    const QString text = QString::fromUtf8(value ? value : "");
    runJob<QKeychain::WritePasswordJob>(
        key, callback, userData, [text](QKeychain::WritePasswordJob& job) { job.setTextData(text); },
        [](QKeychain::WritePasswordJob&) { return std::optional<QByteArray>(); });
}

void removeValue(const char* key, VelmoraSecureStorageCallback callback, void* userData) {
    runJob<QKeychain::DeletePasswordJob>(
        key, callback, userData, [](QKeychain::DeletePasswordJob&) {},
        [](QKeychain::DeletePasswordJob&) { return std::optional<QByteArray>(); });
}

const VelmoraSecureStorageTable storageTable = {VELMORA_SECURE_STORAGE_VERSION, readValue, writeValue,
                                                removeValue};

} // namespace

bool VelmoraSecureStoragePluginRegisterWithRegistrar(VelmoraPluginRegistrarRef registrar) {
    if (!QCoreApplication::instance()) {
        VelmoraPluginRegistrarReportFailure(registrar, "the keychain needs a running Qt application");
        return false;
    }
    return VelmoraPluginRegistrarPublish(registrar, VELMORA_SECURE_STORAGE_SERVICE, &storageTable);
}
