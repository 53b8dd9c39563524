#pragma once

#include "api/api_base.h"
#include "api/token_store.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QNetworkAccessManager>
#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class PendingRefresh;

// The one client of the service: JSON over HTTP with bearer tokens, one error type (ApiError)
// and a refresh shared by all requests that meet a 401 at the same time. UI thread only.
class Api {
public:
    using Query = QMap<QString, QString>;

    explicit Api(QString baseUrl = apiBase,
                 std::unique_ptr<TokenStore> store = std::make_unique<TokenStore>());
    ~Api();
    Api(const Api&) = delete;
    Api& operator=(const Api&) = delete;

    const QString& baseUrl() const { return baseUrl_; }
    TokenStore& store() { return *store_; }
    const std::optional<QString>& accessToken() const { return accessToken_; }
    // Drops the session in memory; the stored tokens stay.
    void clearAccessToken() { accessToken_.reset(); }

    // Called when a refresh inside a request fails and the session is lost.
    std::function<void()> onLoggedOut;

    // Limit on sending a request and receiving the head of its answer.
    void setTimeLimit(std::chrono::milliseconds limit) { timeLimit_ = limit; }

    // The decoded answer: undefined for an empty body, the text itself when it is not JSON.
    // Throws ApiError; ConnectionLost when the body breaks off.
    QCoro::Task<QJsonValue> get(QString path, std::optional<Query> query = std::nullopt);
    QCoro::Task<QJsonValue> post(QString path, std::optional<QJsonObject> body = std::nullopt);
    // POST with a bare JSON list as its body.
    QCoro::Task<QJsonValue> postList(QString path, QJsonArray body);
    QCoro::Task<QJsonValue> put(QString path, QJsonObject body);
    QCoro::Task<QJsonValue> patch(QString path, QJsonObject body);
    // DELETE; "delete" is a C++ keyword.
    QCoro::Task<QJsonValue> del(QString path);

    // Sign-in style POST: no token, no refresh, device fields added, tokens of the answer kept.
    QCoro::Task<QJsonObject> authPost(QString path, QJsonObject body);
    // Takes the tokens out of an answer that carries an access token.
    QCoro::Task<> acceptTokens(QJsonObject answer);
    // A new access token from the stored refresh token; concurrent callers share one exchange.
    QCoro::Task<bool> refresh();
    // Ends this session (or all of them); the local tokens are cleared whatever happens.
    QCoro::Task<> logout(bool all = false);

private:
    struct Answer {
        int status = 0;
        QByteArray body;
    };

    // body: an object or a list.
    QCoro::Task<QJsonValue> send(QString method, QString path, std::optional<QJsonValue> body,
                                 std::optional<Query> query, bool retry = true);
    QCoro::Task<Answer> raw(QString method, QString path, std::optional<QJsonValue> body,
                            std::optional<Query> query, std::optional<QString> token);
    QUrl uri(const QString& path, const std::optional<Query>& query) const;
    QCoro::Task<> runRefresh(std::shared_ptr<PendingRefresh> pending);
    QCoro::Task<bool> doRefresh();

    QString baseUrl_;
    std::unique_ptr<TokenStore> store_;
    QNetworkAccessManager client_;
    std::optional<QString> accessToken_;
    std::shared_ptr<PendingRefresh> refreshInFlight_;
    std::chrono::milliseconds timeLimit_ = std::chrono::seconds(30);
};
