#include "platform/secure_store.h"
#include "velmora_secure_storage_plugin.h"

#include <QCoro/QCoroTask>
#include <QUuid>
#include <QtTest>
#include <qt6keychain/keychain.h>

// Against the real system keychain (run under tools/with-keyring).
class TestSecureStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Declared first: QtTest runs the functions in this order, and later ones register the plug-in.
    void withoutRegisteredStore() {
        SecureStore store;
        QCOMPARE(finish(store.read(QStringLiteral("any"))), std::nullopt);
        QVERIFY_THROWS_EXCEPTION(SecureStoreError,
                                 finish(store.write(QStringLiteral("any"), QStringLiteral("v"))));
        QVERIFY_THROWS_EXCEPTION(SecureStoreError, finish(store.remove(QStringLiteral("any"))));
    }

    void registersWithTheKeychain() {
        QVERIFY(VelmoraSecureStoragePluginRegisterWithRegistrar(
            VelmoraPluginRegistrarForName(VELMORA_SECURE_STORAGE_PLUGIN_NAME)));
    }

    void writeReadRemove_data() {
        QTest::addColumn<QString>("value");
        QTest::newRow("token") << QStringLiteral("rt_3f9a0c1d.E-xY_z");
        QTest::newRow("romanian text") << QStringLiteral("Șofer „începător” țăî â");
        QTest::newRow("long value") << QString(4096, QLatin1Char('k'));
    }

    void writeReadRemove() {
        QFETCH(QString, value);
        SecureStore store;
        const QString key = uniqueKey();

        finish(store.write(key, value));
        QCOMPARE(finish(store.read(key)), std::optional(value));

        finish(store.write(key, QStringLiteral("replaced")));
        QCOMPARE(finish(store.read(key)), std::optional(QStringLiteral("replaced")));

        finish(store.remove(key));
        QCOMPARE(finish(store.read(key)), std::nullopt);
    }

    void absentKey() {
        SecureStore store;
        const QString key = uniqueKey();
        QCOMPARE(finish(store.read(key)), std::nullopt);
        // Removing what is not there succeeds.
        finish(store.remove(key));
    }

    void keysAreSeparate() {
        SecureStore store;
        const QString first = uniqueKey();
        const QString second = uniqueKey();
        finish(store.write(first, QStringLiteral("one")));
        finish(store.write(second, QStringLiteral("two")));
        finish(store.remove(first));
        QCOMPARE(finish(store.read(first)), std::nullopt);
        QCOMPARE(finish(store.read(second)), std::optional(QStringLiteral("two")));
        finish(store.remove(second));
    }

    // A read asked for while writes are still under way sees the last written value.
    void readAfterPendingWrites() {
        SecureStore store;
        const QString key = uniqueKey();
        std::vector<QCoro::Task<>> writes;
        for (const QString& value :
             {QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third")})
            writes.push_back(store.write(key, value));

        QCOMPARE(finish(store.read(key)), std::optional(QStringLiteral("third")));
        for (QCoro::Task<>& write : writes)
            finish(std::move(write));
        finish(store.remove(key));
    }

    // Reads look in the Secret Service directly; an entry stored as binary (base64 there) must
    // still come back decoded, as QtKeychain reads it.
    void binaryEntryReadsDecoded() {
        const QString key = uniqueKey();
        const QString text = QStringLiteral("Șofer „începător”");
        QKeychain::WritePasswordJob job(QStringLiteral("velmora"));
        job.setAutoDelete(false);
        job.setKey(key);
        job.setBinaryData(text.toUtf8());
        QSignalSpy finished(&job, &QKeychain::Job::finished);
        job.start();
        QVERIFY(finished.wait(30000));
        QCOMPARE(job.error(), QKeychain::NoError);

        SecureStore store;
        QCOMPARE(finish(store.read(key)), std::optional(text));
        finish(store.remove(key));
    }

private:
    // Runs a store operation to its end. QCoro::waitFor never returns when the task throws, so the
    // exception is caught inside a coroutine and rethrown here.
    template <typename T> static T finish(QCoro::Task<T> task) {
        std::exception_ptr failure;
        if constexpr (std::is_void_v<T>) {
            QCoro::waitFor(guarded(std::move(task), &failure));
            if (failure)
                std::rethrow_exception(failure);
        } else {
            std::optional<T> result;
            QCoro::waitFor(guardedValue(std::move(task), &result, &failure));
            if (failure)
                std::rethrow_exception(failure);
            return *result;
        }
    }

    static QCoro::Task<> guarded(QCoro::Task<> task, std::exception_ptr* failure) {
        try {
            co_await std::move(task);
        } catch (...) {
            *failure = std::current_exception();
        }
    }

    template <typename T>
    static QCoro::Task<> guardedValue(QCoro::Task<T> task, std::optional<T>* result,
                                      std::exception_ptr* failure) {
        try {
            *result = co_await std::move(task);
        } catch (const std::exception& error) {
            qWarning("store failure: %s", error.what());
            *failure = std::current_exception();
        }
    }

    // Unique per run, as the keychain may be the user's own.
    static QString uniqueKey() {
        return QStringLiteral("velmora_test_") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
};

QTEST_GUILESS_MAIN(TestSecureStore)
#include "tst_secure_store.moc"
