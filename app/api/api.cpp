#include "api/api.h"

#include "api/api_error.h"
#include "api/connection_lost.h"
#include "api/malformed_answer.h"
#include "api/pending_refresh.h"

#include <QCoro/QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

namespace {

const QString jsonKeyAccess = QStringLiteral("accessToken");
const QString jsonKeyRefresh = QStringLiteral("refreshToken");
const QString jsonKeyTrusted = QStringLiteral("trustedDeviceToken");

// Any JSON value, scalars included, or the text itself when it does not parse.
QJsonValue tryJson(const QString& text) {
    QJsonParseError error;
    const QJsonDocument wrapped = QJsonDocument::fromJson('[' + text.toUtf8() + ']', &error);
    const QJsonArray values = wrapped.array();
    if (error.error != QJsonParseError::NoError || values.size() != 1) {
        return text;
    }
    return values.first();
}

QString memberText(const QJsonValue& value, const QString& fallback) {
    if (value.isNull() || value.isUndefined()) {
        return fallback;
    }
    return value.isString() ? value.toString() : value.toVariant().toString();
}

bool isPresent(const QJsonValue& value) {
    return !value.isNull() && !value.isUndefined();
}

bool isSignInPath(const QString& path) {
    return path.startsWith(QLatin1String("/api/auth/login")) ||
           path.startsWith(QLatin1String("/api/auth/register"));
}

// A failure below HTTP: the connection itself broke.
bool isTransportFailure(QNetworkReply::NetworkError error) {
    return error != QNetworkReply::NoError &&
           (error < QNetworkReply::ContentAccessDenied || error == QNetworkReply::ProtocolFailure);
}

QJsonValue decode(int status, const QByteArray& body) {
    const QString text = QString::fromUtf8(body);
    const QJsonValue value = text.isEmpty() ? QJsonValue(QJsonValue::Undefined) : tryJson(text);
    if (status >= 200 && status <= 299) {
        return value;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        throw ApiError(status, memberText(object.value(QLatin1String("error")), QStringLiteral("error")),
                       memberText(object.value(QLatin1String("message")), QStringLiteral("Eroare.")));
    }
    throw ApiError(status, QStringLiteral("http_%1").arg(status), QStringLiteral("Eroare %1.").arg(status));
}

} // namespace

Api::Api(QString baseUrl, std::unique_ptr<TokenStore> store)
    : baseUrl_(std::move(baseUrl))
    , store_(std::move(store)) {}

Api::~Api() = default;

QCoro::Task<QJsonValue> Api::get(QString path, std::optional<Query> query) {
    return send(QStringLiteral("GET"), std::move(path), std::nullopt, std::move(query));
}

QCoro::Task<QJsonValue> Api::post(QString path, std::optional<QJsonObject> body) {
    return send(QStringLiteral("POST"), std::move(path), std::move(body), std::nullopt);
}

QCoro::Task<QJsonValue> Api::postList(QString path, QJsonArray body) {
    return send(QStringLiteral("POST"), std::move(path), QJsonValue(std::move(body)), std::nullopt);
}

QCoro::Task<QJsonValue> Api::put(QString path, QJsonObject body) {
    return send(QStringLiteral("PUT"), std::move(path), std::move(body), std::nullopt);
}

QCoro::Task<QJsonValue> Api::patch(QString path, QJsonObject body) {
    return send(QStringLiteral("PATCH"), std::move(path), std::move(body), std::nullopt);
}

QCoro::Task<QJsonValue> Api::del(QString path) {
    return send(QStringLiteral("DELETE"), std::move(path), std::nullopt, std::nullopt);
}

QCoro::Task<QJsonObject> Api::authPost(QString path, QJsonObject body) {
    body.insert(QLatin1String("deviceName"), deviceName());
    body.insert(QLatin1String("deviceType"), deviceType());
    const Answer answer = co_await raw(QStringLiteral("POST"), path, body, std::nullopt, std::nullopt);
    const QJsonValue value = decode(answer.status, answer.body);
    if (!value.isObject()) {
        throw MalformedAnswer(QString());
    }
    co_await acceptTokens(value.toObject());
    co_return value.toObject();
}

QCoro::Task<> Api::acceptTokens(QJsonObject answer) {
    const QJsonValue access = answer.value(jsonKeyAccess);
    if (!isPresent(access)) {
        co_return;
    }
    accessToken_ = memberText(access, {});
    if (const QJsonValue refresh = answer.value(jsonKeyRefresh); isPresent(refresh)) {
        co_await store_->writeRefresh(memberText(refresh, {}));
    }
    if (const QJsonValue trusted = answer.value(jsonKeyTrusted); isPresent(trusted)) {
        co_await store_->writeTrustedDevice(memberText(trusted, {}));
    }
}

QCoro::Task<bool> Api::refresh() {
    std::shared_ptr<PendingRefresh> pending = refreshInFlight_;
    if (!pending) {
        pending = std::make_shared<PendingRefresh>();
        refreshInFlight_ = pending;
        runRefresh(pending);
    }
    co_return co_await pending->result();
}

QCoro::Task<> Api::runRefresh(std::shared_ptr<PendingRefresh> pending) {
    std::optional<bool> renewed;
    std::exception_ptr error;
    try {
        renewed = co_await doRefresh();
    } catch (...) {
        error = std::current_exception();
    }
    // Cleared before the waiters resume, so a 401 after this refresh starts a new one.
    if (refreshInFlight_ == pending) {
        refreshInFlight_.reset();
    }
    if (renewed) {
        pending->succeed(*renewed);
    } else {
        pending->fail(error);
    }
}

QCoro::Task<bool> Api::doRefresh() {
    const std::optional<QString> token = co_await store_->readRefresh();
    if (!token) {
        co_return false;
    }
    QJsonObject body;
    body.insert(jsonKeyRefresh, *token);
    Answer answer;
    try {
        answer = co_await raw(QStringLiteral("POST"), QStringLiteral("/api/auth/refresh"), body, std::nullopt,
                              std::nullopt);
    } catch (const ApiError&) {
        co_return false;
    }
    if (answer.status == 200) {
        co_await acceptTokens(decode(answer.status, answer.body).toObject());
        co_return true;
    }
    accessToken_.reset();
    if (answer.status == 401) {
        co_await store_->clearRefresh();
    }
    co_return false;
}

QCoro::Task<> Api::logout(bool all) {
    try {
        if (all) {
            co_await post(QStringLiteral("/api/auth/logout-all"));
        } else {
            const std::optional<QString> token = co_await store_->readRefresh();
            QJsonObject body;
            if (token) {
                body.insert(jsonKeyRefresh, *token);
            }
            co_await raw(QStringLiteral("POST"), QStringLiteral("/api/auth/logout"), body, std::nullopt,
                         std::nullopt);
        }
    } catch (...) {
        // Signing out locally must work without the service.
    }
    accessToken_.reset();
    co_await store_->clearRefresh();
}

QCoro::Task<QJsonValue> Api::send(QString method, QString path, std::optional<QJsonValue> body,
                                  std::optional<Query> query, bool retry) {
    const Answer answer = co_await raw(method, path, body, query, accessToken_);
    if (answer.status == 401 && retry && !isSignInPath(path)) {
        if (co_await refresh()) {
            co_return co_await send(method, path, body, query, false);
        }
        if (onLoggedOut) {
            onLoggedOut();
        }
    }
    co_return decode(answer.status, answer.body);
}

QCoro::Task<Api::Answer> Api::raw(QString method, QString path, std::optional<QJsonValue> body,
                                  std::optional<Query> query, std::optional<QString> token) {
    QNetworkRequest request(uri(path, query));
    request.setRawHeader("Accept", "application/json");
    if (token) {
        request.setRawHeader("Authorization", "Bearer " + token->toUtf8());
    }
    QNetworkReply* reply;
    if (body) {
        request.setHeader(QNetworkRequest::ContentTypeHeader,
                          QStringLiteral("application/json; charset=utf-8"));
        reply = client_.sendCustomRequest(
            request, method.toLatin1(),
            (body->isArray() ? QJsonDocument(body->toArray()) : QJsonDocument(body->toObject()))
                .toJson(QJsonDocument::Compact));
    } else if (method == QLatin1String("GET") || method == QLatin1String("DELETE")) {
        reply = client_.sendCustomRequest(request, method.toLatin1());
    } else {
        // An explicit empty body, so the request says Content-Length: 0.
        reply = client_.sendCustomRequest(request, method.toLatin1(), QByteArray());
    }
    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> owner(
        reply, [](QNetworkReply* r) { r->deleteLater(); });

    // The limit covers the request and the head of the answer, not a long body.
    QTimer limit;
    limit.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&limit, &QTimer::timeout, reply, [reply, &timedOut] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &limit, &QTimer::stop);
    QObject::connect(reply, &QNetworkReply::readyRead, &limit, &QTimer::stop);
    limit.start(timeLimit_);

    co_await qCoro(reply).waitForFinished();

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (timedOut) {
        throw ApiError(0, QStringLiteral("timeout"),
                       QStringLiteral("Serverul nu răspunde. Încearcă din nou."));
    }
    if (!status.isValid()) {
        throw ApiError(0, QStringLiteral("network"),
                       QStringLiteral("Nu mă pot conecta la server (%1).").arg(baseUrl_));
    }
    if (isTransportFailure(reply->error())) {
        throw ConnectionLost(QStringLiteral("conexiunea cu serverul s-a întrerupt").toStdString());
    }
    co_return Answer{status.toInt(), reply->readAll()};
}

QUrl Api::uri(const QString& path, const std::optional<Query>& query) const {
    QUrl url(baseUrl_ + path);
    if (query) {
        // Encoded by hand: QUrlQuery would leave '+' as is, which services read as a space.
        QStringList items;
        for (auto it = query->cbegin(); it != query->cend(); ++it) {
            items.append(QString::fromLatin1(QUrl::toPercentEncoding(it.key()) + '=' +
                                             QUrl::toPercentEncoding(it.value())));
        }
        url.setQuery(items.join(u'&'));
    }
    return url;
}
