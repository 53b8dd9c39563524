#include "api/api.h"
#include "api/api_base.h"
#include "api/api_error.h"
#include "api/connection_lost.h"
#include "await_task.h"
#include "failing_store.h"
#include "test_server.h"
#include "velmora_secure_storage_plugin.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace std::chrono_literals;

namespace {

const std::string dataPath = "/api/data";
const std::string refreshPath = "/api/auth/refresh";

// An address nobody listens on.
QString refusedBaseUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
}

std::string tokenAnswer(const char* access, const char* refresh) {
    return QJsonDocument(QJsonObject{{"accessToken", access}, {"refreshToken", refresh}})
        .toJson()
        .toStdString();
}

} // namespace

Q_DECLARE_METATYPE(std::optional<Api::Query>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestApi : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> server;
    std::unique_ptr<Api> api;
    int loggedOut = 0;

    void makeApi(const QString& baseUrl, std::unique_ptr<TokenStore> store = std::make_unique<TokenStore>()) {
        api = std::make_unique<Api>(baseUrl, std::move(store));
        api->onLoggedOut = [this] { ++loggedOut; };
    }
    std::optional<QString> storedRefresh() { return awaitTask(api->store().readRefresh()); }
    std::optional<QString> storedTrustedDevice() { return awaitTask(api->store().readTrustedDevice()); }

private Q_SLOTS:
    void init() {
        server = std::make_unique<TestServer>();
        makeApi(server->baseUrl());
        loggedOut = 0;
        SecureStore keychain;
        awaitTask(keychain.remove(QStringLiteral("vl_prod_refresh_token")));
        awaitTask(keychain.remove(QStringLiteral("vl_prod_trusted_device")));
    }

    void cleanup() {
        api.reset();
        server.reset();
    }

    void concurrentUnauthorizedRequestsShareOneRefresh() {
        awaitTask(api->store().writeRefresh(QStringLiteral("r1")));
        server->route("GET", dataPath, [](const httplib::Request& request, httplib::Response& response) {
            const bool fresh = request.get_header_value("Authorization") == "Bearer a2";
            response.status = fresh ? 200 : 401;
            response.set_content(fresh ? "{\"ok\":true}" : "{}", "application/json");
        });
        server->route("POST", refreshPath, [this](const httplib::Request&, httplib::Response& response) {
            // Answer only once all three have met their 401, so they really overlap.
            server->waitForCount(dataPath, 3);
            std::this_thread::sleep_for(500ms);
            response.set_content(tokenAnswer("a2", "r2"), "application/json");
        });

        std::vector<QCoro::Task<QJsonValue>> calls;
        for (int i = 0; i < 3; ++i) {
            calls.push_back(api->get(QString::fromStdString(dataPath)));
        }
        for (auto& call : calls) {
            QCOMPARE(awaitTask(std::move(call)), QJsonValue(QJsonObject{{"ok", true}}));
        }

        const auto refreshes = server->requests(refreshPath);
        QCOMPARE(refreshes.size(), 1);
        QCOMPARE(refreshes[0].json(), QJsonObject({{"refreshToken", "r1"}}));
        const auto data = server->requests(dataPath);
        QCOMPARE(data.size(), 6);
        for (int i = 3; i < 6; ++i) {
            QCOMPARE(data[i].header("Authorization"), QStringLiteral("Bearer a2"));
        }
        QCOMPARE(storedRefresh(), QStringLiteral("r2"));
        QCOMPARE(loggedOut, 0);
    }

    void retriedRequestIsNotRefreshedAgain() {
        awaitTask(api->store().writeRefresh(QStringLiteral("r1")));
        server->answer("GET", dataPath, 401,
                       R"({"error":"unauthorized","message":"Autentifică-te din nou."})");
        server->answer("POST", refreshPath, 200, tokenAnswer("a2", "r2"));

        const ApiError error = failureOf<ApiError>(api->get(QString::fromStdString(dataPath)));

        QCOMPARE(error.status(), 401);
        QCOMPARE(error.code(), QStringLiteral("unauthorized"));
        QCOMPARE(error.message(), QStringLiteral("Autentifică-te din nou."));
        QCOMPARE(server->requests(refreshPath).size(), 1);
        QCOMPARE(server->requests(dataPath).size(), 2);
        QCOMPARE(loggedOut, 0);
    }

    void signInPathsNeverRefresh_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("throughAuthPost");
        for (const char* path : {"/api/auth/login", "/api/auth/register", "/api/auth/login/2fa"}) {
            QTest::addRow("%s authPost", path) << QString::fromLatin1(path) << true;
            QTest::addRow("%s post", path) << QString::fromLatin1(path) << false;
        }
    }

    void signInPathsNeverRefresh() {
        QFETCH(QString, path);
        QFETCH(bool, throughAuthPost);
        awaitTask(api->store().writeRefresh(QStringLiteral("r1")));
        server->answer("POST", path.toStdString(), 401,
                       R"({"error":"bad_credentials","message":"Date greșite."})");
        server->answer("POST", refreshPath, 200, tokenAnswer("a2", "r2"));

        const ApiError error = throughAuthPost ? failureOf<ApiError>(api->authPost(path, {}))
                                               : failureOf<ApiError>(api->post(path, QJsonObject{}));

        QCOMPARE(error.status(), 401);
        QCOMPARE(error.code(), QStringLiteral("bad_credentials"));
        QCOMPARE(server->requests(refreshPath).size(), 0);
        QCOMPARE(server->requests(path.toStdString()).size(), 1);
        QCOMPARE(loggedOut, 0);
    }

    void refusedRefreshDropsTheSession_data() {
        QTest::addColumn<int>("refreshStatus");
        QTest::addColumn<bool>("refreshTokenKept");
        QTest::newRow("refresh token rejected") << 401 << false;
        QTest::newRow("service unavailable") << 503 << true;
    }

    void refusedRefreshDropsTheSession() {
        QFETCH(int, refreshStatus);
        QFETCH(bool, refreshTokenKept);
        awaitTask(api->store().writeRefresh(QStringLiteral("r1")));
        awaitTask(api->acceptTokens(QJsonObject{{"accessToken", "a1"}}));
        server->answer("GET", dataPath, 401, "{}");
        server->answer("POST", refreshPath, refreshStatus, R"({"error":"x","message":"y"})");

        const ApiError error = failureOf<ApiError>(api->get(QString::fromStdString(dataPath)));

        QCOMPARE(error.status(), 401);
        QCOMPARE(loggedOut, 1);
        QCOMPARE(api->accessToken(), std::nullopt);
        QCOMPARE(storedRefresh().has_value(), refreshTokenKept);
        QCOMPARE(server->requests(dataPath).size(), 1);
    }

    void refreshWithoutAnswerKeepsTokens() {
        awaitTask(api->store().writeRefresh(QStringLiteral("r1")));
        awaitTask(api->acceptTokens(QJsonObject{{"accessToken", "a1"}}));
        api->setTimeLimit(300ms);
        server->route("POST", refreshPath,
                      [this](const httplib::Request&, httplib::Response&) { server->hang(); });

        QCOMPARE(awaitTask(api->refresh()), false);

        QCOMPARE(api->accessToken(), QStringLiteral("a1"));
        QCOMPARE(storedRefresh(), QStringLiteral("r1"));
    }

    void refreshWithoutStoredTokenSendsNothing() {
        QCOMPARE(awaitTask(api->refresh()), false);
        QCOMPARE(server->requests().size(), 0);
    }

    void failuresWithoutAnswer_data() {
        QTest::addColumn<bool>("serverHangs");
        QTest::addColumn<QString>("code");
        QTest::newRow("time-out") << true << QStringLiteral("timeout");
        QTest::newRow("connection refused") << false << QStringLiteral("network");
    }

    void failuresWithoutAnswer() {
        QFETCH(bool, serverHangs);
        QFETCH(QString, code);
        if (serverHangs) {
            server->route("GET", dataPath,
                          [this](const httplib::Request&, httplib::Response&) { server->hang(); });
        } else {
            makeApi(refusedBaseUrl());
        }
        api->setTimeLimit(300ms);

        const ApiError error = failureOf<ApiError>(api->get(QString::fromStdString(dataPath)));

        QCOMPARE(error.status(), 0);
        QCOMPARE(error.code(), code);
        QCOMPARE(error.message(),
                 serverHangs ? QStringLiteral("Serverul nu răspunde. Încearcă din nou.")
                             : QStringLiteral("Nu mă pot conecta la server (%1).").arg(api->baseUrl()));
    }

    void limitCoversOnlyTheHeadOfTheAnswer() {
        api->setTimeLimit(500ms);
        server->route("GET", dataPath, [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/json",
                                                  [](size_t offset, httplib::DataSink& sink) {
                                                      if (offset == 0) {
                                                          sink.write("[1,", 3);
                                                      } else {
                                                          std::this_thread::sleep_for(1200ms);
                                                          sink.write("2]", 2);
                                                          sink.done();
                                                      }
                                                      return true;
                                                  });
        });

        QCOMPARE(awaitTask(api->get(QString::fromStdString(dataPath))), QJsonValue(QJsonArray{1, 2}));
    }

    void connectionLostInTheBodyIsNoApiError() {
        server->route("GET", dataPath, [](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(1000, "application/json",
                                          [](size_t, size_t, httplib::DataSink& sink) {
                                              sink.write("{\"items\":[", 10);
                                              return false;
                                          });
        });

        QVERIFY_THROWS_EXCEPTION(ConnectionLost, awaitTask(api->get(QString::fromStdString(dataPath))));
    }

    void errorAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("error and message")
            << 409 << R"({"error":"modified_by_other","message":"Modificată de altcineva."})"
            << "modified_by_other"
            << "Modificată de altcineva.";
        QTest::newRow("error only") << 400 << R"({"error":"bad_request"})"
                                    << "bad_request"
                                    << "Eroare.";
        QTest::newRow("message only") << 500 << R"({"message":"A apărut o problemă."})"
                                      << "error"
                                      << "A apărut o problemă.";
        QTest::newRow("both null") << 400 << R"({"error":null,"message":null})"
                                   << "error"
                                   << "Eroare.";
        QTest::newRow("empty body") << 404 << ""
                                    << "http_404"
                                    << "Eroare 404.";
        QTest::newRow("plain text") << 502 << "Bad Gateway"
                                    << "http_502"
                                    << "Eroare 502.";
        QTest::newRow("list") << 422 << R"([{"error":"x"}])"
                              << "http_422"
                              << "Eroare 422.";
    }

    void errorAnswers() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QString, code);
        QFETCH(QString, message);
        server->answer("GET", dataPath, status, body.toStdString());

        const ApiError error = failureOf<ApiError>(api->get(QString::fromStdString(dataPath)));

        QCOMPARE(error.status(), status);
        QCOMPARE(error.code(), code);
        QCOMPARE(error.message(), message);
    }

    void successfulAnswers_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("empty 200") << 200 << "" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty 204") << 204 << "" << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("object") << 200 << R"({"nume":"Șofer „B”"})"
                                << QJsonValue(QJsonObject{{"nume", "Șofer „B”"}});
        QTest::newRow("list") << 201 << "[1,2]" << QJsonValue(QJsonArray{1, 2});
        QTest::newRow("number") << 200 << "42" << QJsonValue(42);
        QTest::newRow("not JSON") << 200 << "gata" << QJsonValue(QStringLiteral("gata"));
    }

    void successfulAnswers() {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QJsonValue, value);
        server->answer("GET", dataPath, status, body.toStdString());

        QCOMPARE(awaitTask(api->get(QString::fromStdString(dataPath))), value);
    }

    void queryMapReplacesTheQueryOfThePath_data() {
        QTest::addColumn<std::optional<Api::Query>>("query");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no map") << std::optional<Api::Query>() << "old=1";
        QTest::newRow("map") << std::optional(Api::Query{{"q", "a+b & c=d ș"}, {"n", "2"}})
                             << "n=2|q=a+b & c=d ș";
    }

    void queryMapReplacesTheQueryOfThePath() {
        QFETCH(std::optional<Api::Query>, query);
        QFETCH(QString, expected);
        server->answer("GET", dataPath, 200, "{}");

        awaitTask(api->get(QString::fromStdString(dataPath) + QStringLiteral("?old=1"), query));

        QStringList seen;
        const TestServer::Request request = server->requests(dataPath).first();
        for (const auto& [key, value] : request.params) {
            seen.append(QString::fromStdString(key + '=' + value));
        }
        QCOMPARE(seen.join(u'|'), expected);
    }

    void requestsCarryJsonAndBearer_data() {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("withBody");
        QTest::newRow("get") << "GET" << false;
        QTest::newRow("post") << "POST" << true;
        QTest::newRow("post without body") << "POST" << false;
        QTest::newRow("put") << "PUT" << true;
        QTest::newRow("patch") << "PATCH" << true;
        QTest::newRow("delete") << "DELETE" << false;
    }

    void requestsCarryJsonAndBearer() {
        QFETCH(QString, method);
        QFETCH(bool, withBody);
        awaitTask(api->acceptTokens(QJsonObject{{"accessToken", "a1"}}));
        server->answer(method.toStdString(), dataPath, 200, "{}");
        const QString path = QString::fromStdString(dataPath);
        const QJsonObject body{{"displayName", "Ana Ștefan"}};

        if (method == QLatin1String("GET")) {
            awaitTask(api->get(path));
        } else if (method == QLatin1String("POST")) {
            awaitTask(withBody ? api->post(path, body) : api->post(path));
        } else if (method == QLatin1String("PUT")) {
            awaitTask(api->put(path, body));
        } else if (method == QLatin1String("PATCH")) {
            awaitTask(api->patch(path, body));
        } else {
            awaitTask(api->del(path));
        }

        const TestServer::Request request = server->requests(dataPath).first();
        QCOMPARE(QString::fromStdString(request.method), method);
        QCOMPARE(request.header("Accept"), QStringLiteral("application/json"));
        QCOMPARE(request.header("Authorization"), QStringLiteral("Bearer a1"));
        QCOMPARE(request.header("Content-Type"),
                 withBody ? QStringLiteral("application/json; charset=utf-8") : QString());
        QCOMPARE(request.json(), withBody ? body : QJsonObject());
    }

    void requestWithoutTokenHasNoAuthorization() {
        server->answer("GET", dataPath, 200, "{}");
        awaitTask(api->get(QString::fromStdString(dataPath)));
        QVERIFY(!server->requests(dataPath).first().headers.count("Authorization"));
    }

    void signInAnswers_data() {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<std::optional<QString>>("access");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<QString>("trusted");
        QTest::newRow("tokens") << QJsonObject{{"accessToken", "a9"},
                                               {"refreshToken", "r9"},
                                               {"trustedDeviceToken", "t9"}}
                                << std::optional(QStringLiteral("a9")) << "r9"
                                << "t9";
        QTest::newRow("tokens without trusted device")
            << QJsonObject{{"accessToken", "a9"},
                           {"refreshToken", "r9"},
                           {"trustedDeviceToken", QJsonValue::Null}}
            << std::optional(QStringLiteral("a9")) << "r9"
            << "t0";
        QTest::newRow("second factor required") << QJsonObject{{"twoFactorRequired", true},
                                                               {"challengeToken", "c1"},
                                                               {"refreshToken", "r9"},
                                                               {"trustedDeviceToken", "t9"}}
                                                << std::optional<QString>() << "r0"
                                                << "t0";
    }

    void signInAnswers() {
        QFETCH(QJsonObject, answer);
        QFETCH(std::optional<QString>, access);
        QFETCH(QString, refresh);
        QFETCH(QString, trusted);
        awaitTask(api->store().writeRefresh(QStringLiteral("r0")));
        awaitTask(api->store().writeTrustedDevice(QStringLiteral("t0")));
        server->answer("POST", "/api/auth/login", 200, QJsonDocument(answer).toJson().toStdString());

        const QJsonObject result =
            awaitTask(api->authPost(QStringLiteral("/api/auth/login"),
                                    QJsonObject{{"email", "ana@example.ro"}, {"deviceName", "altul"}}));

        QCOMPARE(result, answer);
        QCOMPARE(api->accessToken(), access);
        QCOMPARE(storedRefresh(), refresh);
        QCOMPARE(storedTrustedDevice(), trusted);
        const QJsonObject sent = server->requests("/api/auth/login").first().json();
        // The device fields name this machine, over whatever the caller put there.
        QCOMPARE(sent, QJsonObject({{"email", "ana@example.ro"},
                                    {"deviceName", deviceName()},
                                    {"deviceType", deviceType()}}));
        QVERIFY(!server->requests("/api/auth/login").first().headers.count("Authorization"));
    }

    void logoutEndsTheSession_data() {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("authorization");
        QTest::newRow("this device") << false << "/api/auth/logout" << QJsonObject{{"refreshToken", "r1"}}
                                     << "";
        QTest::newRow("all devices") << true << "/api/auth/logout-all" << QJsonObject() << "Bearer a1";
    }

    void logoutEndsTheSession() {
        QFETCH(bool, all);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(QString, authorization);
        awaitTask(api->acceptTokens(QJsonObject{{"accessToken", "a1"}, {"refreshToken", "r1"}}));
        server->answer("POST", path.toStdString(), 204, "");

        awaitTask(api->logout(all));

        const auto sent = server->requests(path.toStdString());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json(), body);
        QCOMPARE(sent.first().header("Authorization"), authorization);
        QCOMPARE(api->accessToken(), std::nullopt);
        QCOMPARE(storedRefresh(), std::nullopt);
    }

    void logoutWithoutNetworkStillForgetsTheSession() {
        makeApi(refusedBaseUrl());
        awaitTask(api->acceptTokens(
            QJsonObject{{"accessToken", "a1"}, {"refreshToken", "r1"}, {"trustedDeviceToken", "t1"}}));

        awaitTask(api->logout());

        QCOMPARE(api->accessToken(), std::nullopt);
        QCOMPARE(storedRefresh(), std::nullopt);
        QCOMPARE(storedTrustedDevice(), QStringLiteral("t1"));

        // The next sign-in, as the sign-in screen makes it, sends the kept trusted-device token.
        makeApi(server->baseUrl());
        server->answer("POST", "/api/auth/login", 200, tokenAnswer("a2", "r2"));
        const std::optional<QString> trusted = storedTrustedDevice();
        awaitTask(api->authPost(
            QStringLiteral("/api/auth/login"),
            QJsonObject{{"email", "ana@example.ro"},
                        {"password", "parola-lunga"},
                        {"trustedDeviceToken", trusted ? QJsonValue(*trusted) : QJsonValue()}}));
        QCOMPARE(server->requests("/api/auth/login").first().json().value("trustedDeviceToken"),
                 QJsonValue("t1"));
    }

    void failingStore() {
        makeApi(server->baseUrl(), std::make_unique<TokenStore>(std::make_unique<FailingStore>()));
        server->answer("POST", "/api/auth/login", 200, tokenAnswer("a9", "r9"));

        // The session works without the store; its tokens live in memory for this run.
        awaitTask(api->authPost(QStringLiteral("/api/auth/login"), QJsonObject{}));
        QCOMPARE(api->accessToken(), QStringLiteral("a9"));
        QVERIFY(api->store().keepsSessionInMemory());
        server->answer("POST", refreshPath, 200, tokenAnswer("a10", "r10"));
        QCOMPARE(awaitTask(api->refresh()), true);
        QCOMPARE(server->requests(refreshPath).first().json().value("refreshToken"), QJsonValue("r9"));
        QCOMPARE(api->accessToken(), QStringLiteral("a10"));

        // Preference reads give none and writes are ignored.
        QCOMPARE(awaitTask(api->store().readPref(QStringLiteral("tema"))), std::nullopt);
        awaitTask(api->store().writePref(QStringLiteral("tema"), QStringLiteral("dark")));

        // Signing out forgets the tokens held in memory too.
        awaitTask(api->logout());
        QCOMPARE(api->accessToken(), std::nullopt);
        QVERIFY(!api->store().keepsSessionInMemory());
        QCOMPARE(awaitTask(api->refresh()), false);
        QCOMPARE(server->requests(refreshPath).size(), 1);
    }

    void tokenStoreKeys() {
        TokenStore store;
        SecureStore keychain;
        awaitTask(keychain.remove(QStringLiteral("vl_prod_pref_categorie")));
        awaitTask(store.writeRefresh(QStringLiteral("r5")));
        awaitTask(store.writeTrustedDevice(QStringLiteral("t5")));
        awaitTask(store.writePref(QStringLiteral("tema"), QStringLiteral("dark")));

        QCOMPARE(awaitTask(keychain.read(QStringLiteral("vl_prod_refresh_token"))), QStringLiteral("r5"));
        QCOMPARE(awaitTask(keychain.read(QStringLiteral("vl_prod_trusted_device"))), QStringLiteral("t5"));
        QCOMPARE(awaitTask(keychain.read(QStringLiteral("vl_prod_pref_tema"))), QStringLiteral("dark"));
        QCOMPARE(awaitTask(store.readPref(QStringLiteral("tema"))), QStringLiteral("dark"));
        QCOMPARE(awaitTask(store.readPref(QStringLiteral("categorie"))), std::nullopt);

        awaitTask(store.clearRefresh());
        QCOMPARE(awaitTask(store.readRefresh()), std::nullopt);
        QCOMPARE(awaitTask(store.readTrustedDevice()), QStringLiteral("t5"));
    }
};

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // The real keychain, as the host registers it.
    if (!VelmoraSecureStoragePluginRegisterWithRegistrar(
            VelmoraPluginRegistrarForName(VELMORA_SECURE_STORAGE_PLUGIN_NAME))) {
        return 1;
    }
    TestApi test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_api.moc"
