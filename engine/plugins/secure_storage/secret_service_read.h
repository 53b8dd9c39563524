#pragma once

#include <QByteArray>
#include <QDBusObjectPath>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QDBusMessage;

// One read of a QtKeychain text entry straight from the Secret Service over D-Bus, for desktops
// where QtKeychain itself would use the Secret Service. It spares a read the libsecret stack (GIO,
// GObject, libgcrypt: about 3 MiB of resident pages) that QtKeychain loads. It answers only what it
// can answer for sure: a value, or that no entry exists; anything else (no service, a locked
// entry, a binary entry, a D-Bus failure) is left to QtKeychain.
class SecretServiceRead : public QObject {
public:
    enum class Outcome { Found, Absent, Undecided };
    using Done = std::function<void(Outcome, const QByteArray& value)>;

    // False when QtKeychain would not use the Secret Service here (KDE's wallet) or no session
    // bus is reachable; the caller then reads through QtKeychain.
    static bool usable();
    // Starts the read; `done` runs once, from the event loop, and the object deletes itself.
    static void start(const QString& service, const QString& key, Done done);

private:
    SecretServiceRead(const QString& service, const QString& key, Done done);

    void call(const QDBusMessage& message, void (SecretServiceRead::*next)(const QDBusMessage&));
    void searchItems(const QDBusMessage& reply);
    void readAttributes(const QDBusMessage& reply);
    void readSecret(const QDBusMessage& reply);
    void finish(const QDBusMessage& reply);
    void end(Outcome outcome, const QByteArray& value = {});

    QString service_;
    QString key_;
    Done done_;
    QDBusObjectPath session_;
    QDBusObjectPath item_;
};
