#include "secret_service_read.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QMap>

namespace {

using Attributes = QMap<QString, QString>;

const QString kServiceName = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kItemInterface = QStringLiteral("org.freedesktop.Secret.Item");

QDBusMessage serviceCall(const QString& method) {
    return QDBusMessage::createMethodCall(kServiceName, kServicePath, kServiceInterface, method);
}

bool isKdeSession() {
    // QtKeychain keeps entries in KWallet on KDE desktops, not in the Secret Service.
    return qEnvironmentVariableIsSet("KDE_FULL_SESSION") ||
           qEnvironmentVariable("XDG_CURRENT_DESKTOP").contains(QLatin1String("KDE"), Qt::CaseInsensitive) ||
           qEnvironmentVariable("DESKTOP_SESSION").contains(QLatin1String("kde"), Qt::CaseInsensitive) ||
           qEnvironmentVariable("DESKTOP_SESSION").contains(QLatin1String("plasma"), Qt::CaseInsensitive);
}

} // namespace

bool SecretServiceRead::usable() {
    return !isKdeSession() && QDBusConnection::sessionBus().isConnected();
}

void SecretServiceRead::start(const QString& service, const QString& key, Done done) {
    auto* read = new SecretServiceRead(service, key, std::move(done));
    // An unencrypted ("plain") session: the secret crosses only the user's own session bus.
    QDBusMessage open = serviceCall(QStringLiteral("OpenSession"));
    open << QStringLiteral("plain") << QVariant::fromValue(QDBusVariant(QString()));
    read->call(open, &SecretServiceRead::searchItems);
}

SecretServiceRead::SecretServiceRead(const QString& service, const QString& key, Done done)
    : service_(service)
    , key_(key)
    , done_(std::move(done)) {
    qDBusRegisterMetaType<Attributes>();
}

void SecretServiceRead::call(const QDBusMessage& message,
                             void (SecretServiceRead::*next)(const QDBusMessage&)) {
    auto* watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(message), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, next](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                if (reply.type() != QDBusMessage::ReplyMessage)
                    end(Outcome::Undecided);
                else
                    (this->*next)(reply);
            });
}

void SecretServiceRead::searchItems(const QDBusMessage& reply) {
    if (reply.arguments().size() != 2) {
        end(Outcome::Undecided);
        return;
    }
    session_ = reply.arguments().at(1).value<QDBusObjectPath>();
    // The attributes QtKeychain stores its entries under.
    const Attributes attributes{{QStringLiteral("server"), service_}, {QStringLiteral("user"), key_}};
    QDBusMessage search = serviceCall(QStringLiteral("SearchItems"));
    search << QVariant::fromValue(attributes);
    call(search, &SecretServiceRead::readAttributes);
}

void SecretServiceRead::readAttributes(const QDBusMessage& reply) {
    if (reply.arguments().size() != 2) {
        end(Outcome::Undecided);
        return;
    }
    const auto unlocked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(0));
    const auto locked = qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().at(1));
    if (unlocked.isEmpty()) {
        // A locked entry needs the unlock prompt QtKeychain shows.
        end(locked.isEmpty() ? Outcome::Absent : Outcome::Undecided);
        return;
    }
    item_ = unlocked.first();
    QDBusMessage get = QDBusMessage::createMethodCall(
        kServiceName, item_.path(), QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
    get << kItemInterface << QStringLiteral("Attributes");
    call(get, &SecretServiceRead::readSecret);
}

void SecretServiceRead::readSecret(const QDBusMessage& reply) {
    const QVariant attributes =
        reply.arguments().isEmpty() ? QVariant() : reply.arguments().at(0).value<QDBusVariant>().variant();
    // Binary entries are stored in base64 and decoded by QtKeychain.
    if (!attributes.canConvert<QDBusArgument>() ||
        qdbus_cast<Attributes>(attributes).value(QStringLiteral("type")) != QLatin1String("plaintext")) {
        end(Outcome::Undecided);
        return;
    }
    QDBusMessage get = QDBusMessage::createMethodCall(kServiceName, item_.path(), kItemInterface,
                                                      QStringLiteral("GetSecret"));
    get << QVariant::fromValue(session_);
    call(get, &SecretServiceRead::finish);
}

void SecretServiceRead::finish(const QDBusMessage& reply) {
    if (reply.arguments().size() != 1 || !reply.arguments().at(0).canConvert<QDBusArgument>()) {
        end(Outcome::Undecided);
        return;
    }
    // (oayays): session, parameters, value, content type.
    const QDBusArgument secret = reply.arguments().at(0).value<QDBusArgument>();
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
    secret.beginStructure();
    secret >> session >> parameters >> value >> contentType;
    secret.endStructure();
    // The text as QtKeychain's textData() returns it.
    end(Outcome::Found, QString::fromUtf8(value).toUtf8());
}

void SecretServiceRead::end(Outcome outcome, const QByteArray& value) {
    if (!session_.path().isEmpty() && session_.path() != QLatin1String("/")) {
        QDBusConnection::sessionBus().asyncCall(QDBusMessage::createMethodCall(
            kServiceName, session_.path(), QStringLiteral("org.freedesktop.Secret.Session"),
            QStringLiteral("Close")));
    }
    done_(outcome, value);
    deleteLater();
}
