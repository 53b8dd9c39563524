#include "screens/account/event_wording.h"

#include "api/formatters.h"
#include "api/json_readers.h"

#include <QHash>
#include <QStringList>

QString eventTitle(const QString& type) {
    static const QHash<QString, QString> titles{
        {QStringLiteral("login_ok"), QStringLiteral("Autentificare reușită")},
        {QStringLiteral("login_failed"), QStringLiteral("Parolă greșită")},
        {QStringLiteral("login_2fa_failed"), QStringLiteral("Cod greșit la al doilea pas")},
        {QStringLiteral("account_locked"), QStringLiteral("Cont blocat temporar")},
        {QStringLiteral("account_unlocked"), QStringLiteral("Cont deblocat de un administrator")},
        {QStringLiteral("register"), QStringLiteral("Cont creat")},
        {QStringLiteral("email_verified"), QStringLiteral("Email confirmat")},
        {QStringLiteral("password_changed"), QStringLiteral("Parolă schimbată")},
        {QStringLiteral("password_reset"), QStringLiteral("Parolă resetată")},
        {QStringLiteral("2fa_enabled"), QStringLiteral("Doi pași activat")},
        {QStringLiteral("2fa_disabled"), QStringLiteral("Doi pași dezactivat")},
        {QStringLiteral("2fa_code_failed"), QStringLiteral("Cod greșit la verificarea în doi pași")},
        {QStringLiteral("2fa_locked"), QStringLiteral("Al doilea pas blocat temporar")},
        {QStringLiteral("backup_codes_generated"), QStringLiteral("Coduri de rezervă noi")},
        {QStringLiteral("backup_code_used"), QStringLiteral("Cod de rezervă folosit")},
        {QStringLiteral("logout"), QStringLiteral("Delogare")},
        {QStringLiteral("logout_all"), QStringLiteral("Delogare de pe toate dispozitivele")},
        {QStringLiteral("session_revoked"), QStringLiteral("Sesiune închisă")},
        {QStringLiteral("refresh_token_reuse"), QStringLiteral("Sesiune închisă din motive de securitate")},
        {QStringLiteral("email_changed"), QStringLiteral("Email schimbat")},
        {QStringLiteral("account_linked"), QStringLiteral("Cont Google / Apple legat")},
        {QStringLiteral("account_export"), QStringLiteral("Export de date")},
        {QStringLiteral("trusted_device_revoked"), QStringLiteral("Dispozitiv de încredere închis")},
    };
    return titles.value(type, type);
}

namespace {

QString methodName(const QString& method) {
    if (method == QLatin1String("totp"))
        return QStringLiteral("Authenticator");
    if (method == QLatin1String("email"))
        return QStringLiteral("cod pe email");
    if (method == QLatin1String("all"))
        return QStringLiteral("toate metodele");
    // Where a wrong code was typed outside the sign-in.
    if (method == QLatin1String("backup_codes"))
        return QStringLiteral("coduri de rezervă noi");
    if (method == QLatin1String("disable"))
        return QStringLiteral("dezactivare");
    if (method == QLatin1String("totp_setup"))
        return QStringLiteral("înlocuirea aplicației Authenticator");
    return method;
}

} // namespace

QString eventSubtitle(const QJsonObject& event) {
    QStringList parts{fmtDateTime(readInstant(event.value(QStringLiteral("createdAt"))))};
    parts.append(readTextOrNone(event.value(QStringLiteral("ip"))).value_or(QString()));
    const auto details = readTextOrNone(event.value(QStringLiteral("details")));
    if (details && event.value(QStringLiteral("type")).toString().startsWith(QLatin1String("2fa")))
        parts.append(methodName(*details));
    // A missing time or an empty address leaves no separator behind.
    parts.removeAll(QString());
    return parts.join(QStringLiteral(" · "));
}
