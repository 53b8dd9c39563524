#include "api/api.h"
#include "api/api_error.h"
#include "api/await_task.h"
#include "api/malformed_answer.h"
#include "api/test_server.h"
#include "components/common/error_text.h"
#include "shell/root.h"
#include "shell/root_branch.h"
#include "shell/velmora_app.h"
#include "state/app_state.h"
#include "velmora_secure_storage_plugin.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

const QString kPrefCategorie = QStringLiteral("vl_prod_pref_categorie");
const QString kPrefTema = QStringLiteral("vl_prod_pref_tema");

std::string json(const QJsonValue& value) {
    return (value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject()))
        .toJson()
        .toStdString();
}

QJsonArray categories(const QStringList& codes) {
    QJsonArray list;
    for (const QString& code : codes)
        list.append(QJsonObject{{"code", code}, {"name", "Categoria " + code}});
    return list;
}

QString refusedBaseUrl() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
}

std::optional<QString> stored(const QString& key) {
    return awaitTask(SecureStore().read(key));
}

} // namespace

class TestAppState : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TestServer> server;

    std::unique_ptr<AppState> makeState(const QString& baseUrl) {
        return std::make_unique<AppState>(std::make_unique<Api>(baseUrl));
    }

    void serveSignedIn() {
        server->answer("GET", "/api/categories", 200, json(categories({"A", "B"})));
        server->answer("POST", "/api/auth/refresh", 200, R"({"accessToken":"a1","refreshToken":"r2"})");
        server->answer("GET", "/api/auth/me", 200,
                       R"({"id":7,"email":"ana@velmora.test","emailVerified":true})");
    }

private Q_SLOTS:
    void init() {
        server = std::make_unique<TestServer>();
        SecureStore keychain;
        for (const char* key : {"vl_prod_refresh_token", "vl_prod_trusted_device", "vl_prod_pref_categorie",
                                "vl_prod_pref_tema"})
            awaitTask(keychain.remove(QString::fromLatin1(key)));
    }

    void storedCategoryNoLongerOffered_data() {
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("expected");
        QTest::newRow("B offered") << QStringList{"A", "B", "C"} << "B";
        QTest::newRow("no B: first") << QStringList{"C", "A"} << "C";
    }
    void storedCategoryNoLongerOffered() {
        QFETCH(QStringList, offered);
        QFETCH(QString, expected);
        awaitTask(SecureStore().write(kPrefCategorie, QStringLiteral("XX")));
        server->answer("GET", "/api/categories", 200, json(categories(offered)));
        auto state = makeState(server->baseUrl());
        awaitTask(state->start());
        QCOMPARE(state->categoryCode, expected);
        QVERIFY(state->categoryChosen);
        QCOMPARE(state->currentCategory()->code(), expected);
        QCOMPARE(stored(kPrefCategorie), std::optional<QString>(QStringLiteral("XX")));
        // Without a stored refresh token the start asks nothing else.
        QCOMPARE(server->requests().size(), 1);
        QCOMPARE(rootBranch(*state), RootBranch::SignIn);
    }

    void emptyCategoryList() {
        server->answer("GET", "/api/categories", 200, "[]");
        auto state = makeState(server->baseUrl());
        awaitTask(state->start());
        QVERIFY(!state->currentCategory());
        QCOMPARE(state->categoryCode, QStringLiteral("B"));
        QVERIFY(!state->categoryChosen);
        QCOMPARE(rootBranch(*state), RootBranch::SignIn);
    }

    void unreachableServiceShowsTheConnectionError() {
        const QString base = refusedBaseUrl();
        auto state = makeState(base);
        QSignalSpy changed(state.get(), &AppState::changed);
        awaitTask(state->start());
        QCOMPARE(state->startError, std::optional<QString>("Nu mă pot conecta la server (" + base + ")."));
        QVERIFY(!state->loading);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(rootBranch(*state), RootBranch::StartError);
    }

    void malformedStartAnswersFailTheStart_data() {
        QTest::addColumn<QByteArray>("categoriesBody");
        QTest::addColumn<QByteArray>("accountBody");
        const QByteArray fine = json(categories({"B"})).c_str();
        const QByteArray account = R"({"id":7,"email":"ana@velmora.test","emailVerified":true})";
        QTest::newRow("categories as a web page")
            << QByteArray("<html><body>Velmora</body></html>") << account;
        QTest::newRow("categories as an object") << QByteArray(R"({"code":"B"})") << account;
        QTest::newRow("category without code")
            << QByteArray(R"([{"code":"B"},{"name":"Fără cod"}])") << account;
        QTest::newRow("account as a web page") << fine << QByteArray("<html></html>");
        QTest::newRow("account as a list") << fine << QByteArray(R"([{"id":7}])");
    }
    void malformedStartAnswersFailTheStart() {
        QFETCH(QByteArray, categoriesBody);
        QFETCH(QByteArray, accountBody);
        awaitTask(SecureStore().write(QStringLiteral("vl_prod_refresh_token"), QStringLiteral("r1")));
        server->answer("GET", "/api/categories", 200, categoriesBody.toStdString());
        server->answer("POST", "/api/auth/refresh", 200, R"({"accessToken":"a1"})");
        server->answer("GET", "/api/auth/me", 200, accountBody.toStdString());
        auto state = makeState(server->baseUrl());
        QVERIFY_THROWS_EXCEPTION(MalformedAnswer, awaitTask(state->start()));
        QVERIFY(!state->loading);
        QVERIFY(!state->account);
    }

    void accountFailureAfterCategoriesShowsSignIn() {
        awaitTask(SecureStore().write(QStringLiteral("vl_prod_refresh_token"), QStringLiteral("r1")));
        server->answer("GET", "/api/categories", 200, json(categories({"B"})));
        server->answer("POST", "/api/auth/refresh", 200, R"({"accessToken":"a1"})");
        server->answer("GET", "/api/auth/me", 500, R"({"error":"internal","message":"Eroare internă."})");
        auto state = makeState(server->baseUrl());
        awaitTask(state->start());
        QCOMPARE(state->startError, std::optional<QString>(QStringLiteral("Eroare internă.")));
        QCOMPARE(rootBranch(*state), RootBranch::SignIn);
    }

    void themeCycleSurvivesRestart() {
        auto state = makeState(server->baseUrl());
        awaitTask(state->citesteTema());
        QCOMPARE(state->tema, QStringLiteral("intunecat"));
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            state->comutaTema();
            seen << state->tema;
        }
        QCOMPARE(seen, (QStringList{"mixt", "luminos", "intunecat"}));
        state->comutaTema();
        QTRY_COMPARE(stored(kPrefTema), std::optional<QString>(QStringLiteral("mixt")));
        auto restarted = makeState(server->baseUrl());
        awaitTask(restarted->citesteTema());
        QCOMPARE(restarted->tema, QStringLiteral("mixt"));
    }

    void din_data() {
        QTest::addColumn<std::optional<QString>>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("none") << std::optional<QString>() << "intunecat";
        QTest::newRow("luminos") << std::optional<QString>("luminos") << "luminos";
        QTest::newRow("mixt") << std::optional<QString>("mixt") << "mixt";
        QTest::newRow("intunecat") << std::optional<QString>("intunecat") << "intunecat";
        QTest::newRow("unknown") << std::optional<QString>("Luminos") << "intunecat";
    }
    void din() {
        QFETCH(std::optional<QString>, stored);
        QFETCH(QString, expected);
        QCOMPARE(AppState::din(stored), expected);
    }

    void lostSessionBringsBackSignInAndAreaZero() {
        awaitTask(SecureStore().write(QStringLiteral("vl_prod_refresh_token"), QStringLiteral("r1")));
        serveSignedIn();
        auto state = makeState(server->baseUrl());
        awaitTask(state->start());
        QVERIFY(state->account);
        state->selectCategory(QStringLiteral("B"));
        state->openTab(2, QStringLiteral("evolutie"));
        QCOMPARE(rootBranch(*state), RootBranch::Shell);

        server->answer("GET", "/api/me/progress/B", 401, "{}");
        server->answer("POST", "/api/auth/refresh", 401, "{}");
        bool refused = false;
        try {
            awaitTask(state->api().get(QStringLiteral("/api/me/progress/B")));
        } catch (const ApiError& error) {
            refused = error.status() == 401;
        }
        QVERIFY(refused);
        QVERIFY(!state->account);
        QCOMPARE(state->tab, 0);
        QCOMPARE(state->tabSub, std::nullopt);
        QVERIFY(!state->api().accessToken());
        QCOMPARE(rootBranch(*state), RootBranch::SignIn);
    }

    void rootBranchRules() {
        AppState state(std::make_unique<Api>(server->baseUrl()));
        QCOMPARE(rootBranch(state), RootBranch::Loading);
        state.loading = false;
        state.startError = QStringLiteral("x");
        QCOMPARE(rootBranch(state), RootBranch::StartError);
        state.categories = {Category(QJsonObject{{"code", "B"}})};
        QCOMPARE(rootBranch(state), RootBranch::SignIn);
        state.account = Account(QJsonObject{{"emailVerified", false}});
        QCOMPARE(rootBranch(state), RootBranch::EmailGate);
        state.account = Account(QJsonObject{{"emailVerified", true}});
        QCOMPARE(rootBranch(state), RootBranch::CategoryChoice);
        state.categoryChosen = true;
        QCOMPARE(rootBranch(state), RootBranch::Shell);
    }

    void startErrorPageRetries() {
        QWidget window;
        window.resize(1280, 720);
        auto* state = new AppState(std::make_unique<Api>(refusedBaseUrl()), &window);
        auto* app = new VelmoraApp(state, &window);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("Velmora"));
        auto* root = app->findChild<Root*>();
        QCOMPARE(root->branch(), std::optional(RootBranch::Loading));
        VelmoraApp::runStart(*state, app);
        QTRY_COMPARE(root->branch(), std::optional(RootBranch::StartError));
        auto* retry = app->findChild<QPushButton*>(QStringLiteral("retry"));
        QVERIFY(retry);
        QVERIFY(
            app->findChild<ErrorText*>()->text().startsWith(QStringLiteral("Nu mă pot conecta la server")));
        QTest::mouseClick(retry, Qt::LeftButton);
        QCOMPARE(root->branch(), std::optional(RootBranch::Loading));
        QTRY_COMPARE(root->branch(), std::optional(RootBranch::StartError));
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The real keychain, as the host registers it.
    if (!VelmoraSecureStoragePluginRegisterWithRegistrar(
            VelmoraPluginRegistrarForName(VELMORA_SECURE_STORAGE_PLUGIN_NAME)))
        return 1;
    TestAppState test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_app_state.moc"
