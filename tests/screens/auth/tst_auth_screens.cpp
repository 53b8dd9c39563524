#include "api/await_task.h"
#include "api/failing_store.h"
#include "api/test_server.h"
#include "client_test_main.h"
#include "client_window.h"
#include "components/common/ask_text_dialog.h"
#include "components/common/error_text.h"
#include "platform/secure_store.h"
#include "screens/auth/confirm_email_screen.h"
#include "screens/auth/login_screen.h"
#include "screens/auth/road_photo.h"
#include "screens/auth/two_factor_screen.h"
#include "screens/trial/trial_start_screen.h"
#include "server_process.h"
#include "shell/root_branch.h"
#include "totp.h"
#include "velmora_url_launcher_plugin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSysInfo>
#include <QTest>

namespace {

constexpr int kSlowMs = 20000; // password hashing on a busy machine

const QString kLearner = QStringLiteral("elev@velmora.test");
const QString kLearnerPassword = QStringLiteral("Invat-Zilnic-2025");
const QString kPassword = QStringLiteral("Parola-Sigura-2025");
const QString kTermsMessage = QStringLiteral("Trebuie să accepți termenii și politica de confidențialitate.");

QJsonObject demoAdmin() {
    QFile file(QStringLiteral(VELMORA_CONTENT_DIR "/demo-accounts.json"));
    file.open(QIODevice::ReadOnly);
    return QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("admin")).toObject();
}

// Stands in for the system browser.
class BrowserRecorder : public QObject {
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    void open(const QUrl& url) { opened.append(url); }
};

// The application's window, with the ways into the sign-in forms.
struct Client : ClientWindow {
    using ClientWindow::ClientWindow;

    LoginScreen* login() const { return shown<LoginScreen>(); }
    QLineEdit* field(const char* name) const { return shown<QLineEdit>(QString::fromLatin1(name)); }
    AskTextDialog* prompt() const { return dialog<AskTextDialog>(); }
};

// The application started against a service.
std::unique_ptr<Client> open(const QString& baseUrl, QSize size = {1280, 800}) {
    auto client = openClient<Client>(baseUrl, size);
    awaitTask(client->state->start());
    QTest::qWait(0);
    return client;
}

void type(QLineEdit* field, const QString& text) {
    QVERIFY(field);
    field->clear();
    QTest::keyClicks(field, text);
}

void fillLogin(const Client& c, const QString& email, const QString& password) {
    type(c.field("email"), email);
    type(c.field("password"), password);
}

QUrl confirmLink(const QString& mail) {
    static const QRegularExpression link(
        QStringLiteral("https?://\\S+/confirm-email\\?token=[A-Za-z0-9_-]+"));
    return QUrl(link.match(mail).captured(0));
}

// Follows an e-mailed link as the browser would; the HTTP status of the page.
int follow(const QUrl& url) {
    QNetworkAccessManager network;
    QNetworkReply* reply = network.get(QNetworkRequest(url));
    if (!QTest::qWaitFor([reply] { return reply->isFinished(); }, kSlowMs))
        return 0;
    reply->deleteLater();
    return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

class TestAuthScreens : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServerProcess> velmora;
    std::unique_ptr<TestServer> scripted;
    BrowserRecorder browser;

    // A scripted service that offers one category, for the cases that need to see the requests.
    std::unique_ptr<Client> openScripted(QSize size = {1280, 800}) {
        scripted = std::make_unique<TestServer>();
        scripted->answer("GET", "/api/categories", 200, R"([{"code":"B","name":"Categoria B"}])");
        return open(scripted->baseUrl(), size);
    }

    void signInAsAdmin(const Client& c, const QJsonObject& admin) {
        fillLogin(c, QStringLiteral(" ") + admin.value(QStringLiteral("email")).toString(),
                  admin.value(QStringLiteral("password")).toString());
        c.click("submit");
    }

private Q_SLOTS:
    void initTestCase() {
        velmora = std::make_unique<ServerProcess>(QStringList{QStringLiteral("--demo")});
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
    }

    void cleanupTestCase() { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

    void init() {
        forgetStoredData();
        browser.opened.clear();
    }

    void registerThenConfirmThroughTheMailedLink() {
        auto c = open(velmora->baseUrl());
        QCOMPARE(c->branch(), std::optional(RootBranch::SignIn));
        c->click("switchMode");
        QVERIFY(c->login()->registerMode());
        type(c->field("name"), QStringLiteral("Maria Pop"));
        fillLogin(*c, QStringLiteral("maria@velmora.test"), kPassword);
        c->shown<QCheckBox>(QStringLiteral("terms"))->click();
        c->click("submit");
        QTRY_COMPARE_WITH_TIMEOUT(c->branch(), std::optional(RootBranch::EmailGate), kSlowMs);
        QVERIFY(c->state->takeJustRegistered());
        QVERIFY(c->shown<QLabel>(QStringLiteral("sentTo"))
                    ->text()
                    .contains(QStringLiteral("<b>maria@velmora.test</b>")));

        c->click("checked");
        QTRY_COMPARE(c->notice(),
                     QStringLiteral("Emailul nu e încă confirmat. Deschide linkul din email, apoi apasă "
                                    "din nou „Am confirmat”."));
        QCOMPARE(c->branch(), std::optional(RootBranch::EmailGate));

        c->click("resend");
        for (const char* control : {"checked", "resend", "changeEmail", "logout"})
            QVERIFY2(!c->shown<QAbstractButton>(QString::fromLatin1(control))->isEnabled(), control);
        QVERIFY(c->shown<QProgressBar>(QStringLiteral("busyBar")));
        QTRY_COMPARE(c->notice(),
                     QStringLiteral("Am trimis din nou emailul de confirmare pe maria@velmora.test."));
        QVERIFY(c->shown<QAbstractButton>(QStringLiteral("checked"))->isEnabled());
        QVERIFY(!c->shown<QProgressBar>(QStringLiteral("busyBar")));

        // Confirmed in the browser; coming back to the program is enough.
        QCOMPARE(follow(confirmLink(velmora->lastMailTo(QStringLiteral("maria@velmora.test")))), 200);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(c->branch(), std::optional(RootBranch::CategoryChoice));
    }

    void changingTheAddressAsksForThePassword() {
        auto c = open(velmora->baseUrl());
        const QJsonObject answer =
            awaitTask(c->state->api().authPost(QStringLiteral("/api/auth/register"),
                                               {{QStringLiteral("email"), QStringLiteral("ion@velmora.test")},
                                                {QStringLiteral("password"), kPassword},
                                                {QStringLiteral("displayName"), QString()},
                                                {QStringLiteral("acceptTerms"), true}}),
                      kSlowMs);
        awaitTask(c->state->loggedInWith(answer));
        QTRY_COMPARE(c->branch(), std::optional(RootBranch::EmailGate));

        // Cancelling the password prompt sends nothing.
        c->click("changeEmail");
        QTRY_VERIFY(c->prompt());
        QCOMPARE(c->prompt()->text(), QStringLiteral("ion@velmora.test"));
        type(c->prompt()->findChild<QLineEdit*>(), QStringLiteral(" ioana@velmora.test "));
        c->prompt()->accept();
        QTRY_VERIFY(c->prompt());
        c->prompt()->reject();
        QTRY_VERIFY(!c->prompt());
        QVERIFY(!c->shown<ConfirmEmailScreen>()->busy());
        QCOMPARE(velmora->lastMailTo(QStringLiteral("ioana@velmora.test")), QString());

        c->click("changeEmail");
        QTRY_VERIFY(c->prompt());
        type(c->prompt()->findChild<QLineEdit*>(), QStringLiteral(" ioana@velmora.test "));
        c->prompt()->accept();
        QTRY_VERIFY(c->prompt());
        type(c->prompt()->findChild<QLineEdit*>(), kPassword);
        c->prompt()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(
            c->notice(),
            QStringLiteral(
                "Adresa a fost schimbată. Ți-am trimis emailul de confirmare pe ioana@velmora.test."),
            kSlowMs);
        QVERIFY(c->shown<QLabel>(QStringLiteral("sentTo"))
                    ->text()
                    .contains(QStringLiteral("<b>ioana@velmora.test</b>")));
        QVERIFY(!velmora->lastMailTo(QStringLiteral("ioana@velmora.test")).isEmpty());
    }

    void wrongPasswordShowsTheServiceWordsUntilTheModeChanges() {
        auto c = open(velmora->baseUrl());
        fillLogin(*c, kLearner, QStringLiteral("Nu-e-parola-mea"));
        QTest::keyClick(c->field("password"), Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<ErrorText>(), kSlowMs);
        auto* error = c->shown<ErrorText>();
        QCOMPARE(error->text(), QStringLiteral("Email sau parolă greșită."));
        QVERIFY(!c->state->account);

        c->click("switchMode");
        QVERIFY(!c->shown<ErrorText>());
        QCOMPARE(c->field("email")->text(), kLearner);
        QCOMPARE(c->field("password")->text(), QStringLiteral("Nu-e-parola-mea"));
    }

    void authenticatorCodeThenRememberedDevice() {
        const QJsonObject admin = demoAdmin();
        auto c = open(velmora->baseUrl());
        signInAsAdmin(*c, admin);
        QTRY_COMPARE_WITH_TIMEOUT(c->navigator()->depth(), 2, kSlowMs);
        auto* twoFactor = qobject_cast<TwoFactorScreen*>(c->navigator()->top());
        QVERIFY(twoFactor);
        if (twoFactor->method() != QStringLiteral("totp"))
            c->click("method_totp");
        QCOMPARE(twoFactor->method(), QStringLiteral("totp"));
        type(c->field("code"), QStringLiteral(" ") +
                                   totpCode(admin.value(QStringLiteral("totpSecret")).toString()) +
                                   QStringLiteral(" "));
        c->shown<QCheckBox>(QStringLiteral("remember"))->click();
        c->click("verify");
        QTRY_VERIFY_WITH_TIMEOUT(c->state->account, kSlowMs);
        QTRY_COMPARE(c->navigator()->depth(), 1);
        QVERIFY(c->state->account->isAdmin());
        QVERIFY(awaitTask(SecureStore().read(QStringLiteral("vl_prod_trusted_device"))));

        awaitTask(c->state->logout());
        QTRY_COMPARE(c->branch(), std::optional(RootBranch::SignIn));
        QSignalSpy pages(c->navigator(), &Navigator::pagesChanged);
        signInAsAdmin(*c, admin);
        QTRY_VERIFY_WITH_TIMEOUT(c->state->account, kSlowMs);
        QCOMPARE(pages.size(), 0);
    }

    void forgottenPasswordMailsALink() {
        auto c = open(velmora->baseUrl());
        c->click("forgot");
        QTRY_VERIFY(c->prompt());
        type(c->prompt()->findChild<QLineEdit*>(), QStringLiteral("  ") + kLearner + QStringLiteral(" "));
        c->prompt()->accept();
        QTRY_COMPARE_WITH_TIMEOUT(
            c->notice(),
            QStringLiteral(
                "Dacă adresa are un cont, ți-am trimis pe email un link pentru parola nouă (valabil o oră)."),
            kSlowMs);
        QVERIFY(velmora->lastMailTo(kLearner).contains(QStringLiteral("/reset-password?token=")));
    }

    void requestBodies_data() {
        QTest::addColumn<bool>("registering");
        QTest::addColumn<QString>("path");
        QTest::newRow("sign-in") << false << "/api/auth/login";
        QTest::newRow("register") << true << "/api/auth/register";
    }
    void requestBodies() {
        QFETCH(bool, registering);
        QFETCH(QString, path);
        auto c = openScripted();
        scripted->answer(
            "POST", path.toStdString(), 409,
            R"({"error":"email_taken","message":"Există deja un cont cu această adresă de email."})");
        if (registering) {
            c->click("switchMode");
            type(c->field("name"), QStringLiteral("  Ana Pop  "));
            c->shown<QCheckBox>(QStringLiteral("terms"))->click();
        }
        fillLogin(*c, QStringLiteral("  ana@velmora.test  "), QStringLiteral("  cu spatii  "));
        c->click("submit");
        QTRY_VERIFY(c->shown<ErrorText>());
        QCOMPARE(c->shown<ErrorText>()->text(),
                 QStringLiteral("Există deja un cont cu această adresă de email."));
        QVERIFY(c->shown<QPushButton>(QStringLiteral("submit"))->isEnabled());

        const auto sent = scripted->requests(path.toStdString());
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json();
        QCOMPARE(body.value(QStringLiteral("email")).toString(), QStringLiteral("ana@velmora.test"));
        QCOMPARE(body.value(QStringLiteral("password")).toString(), QStringLiteral("  cu spatii  "));
        QVERIFY(body.value(QStringLiteral("deviceName")).toString().contains(QSysInfo::machineHostName()));
        if (registering) {
            QCOMPARE(body.value(QStringLiteral("displayName")).toString(), QStringLiteral("Ana Pop"));
            QCOMPARE(body.value(QStringLiteral("acceptTerms")), QJsonValue(true));
        } else {
            QVERIFY(body.contains(QStringLiteral("trustedDeviceToken")));
            QVERIFY(body.value(QStringLiteral("trustedDeviceToken")).isNull());
        }
    }

    void registeringWithoutTheTermsSendsNothing() {
        auto c = openScripted();
        c->click("switchMode");
        fillLogin(*c, QStringLiteral("ana@velmora.test"), kPassword);
        c->click("submit");
        QCOMPARE(c->shown<ErrorText>()->text(), kTermsMessage);
        QTest::qWait(100);
        QVERIFY(scripted->requests("/api/auth/register").isEmpty());
        QVERIFY(c->shown<QPushButton>(QStringLiteral("submit"))->isEnabled());
    }

    void secondStepNeedsAChallenge() {
        auto c = openScripted();
        scripted->answer("POST", "/api/auth/login", 200, R"({"twoFactorRequired":true,"methods":["totp"]})");
        fillLogin(*c, QStringLiteral("ana@velmora.test"), kPassword);
        c->click("submit");
        QTRY_COMPARE(c->notice(),
                     QStringLiteral("Eroare: răspuns nevalid de la server (câmpul „challengeToken”)"));
        QCOMPARE(c->navigator()->depth(), 1);
        QTRY_VERIFY(c->shown<QPushButton>(QStringLiteral("submit"))->isEnabled());
    }

    void signInWithoutAKeychainLastsThisRun() {
        scripted = std::make_unique<TestServer>();
        scripted->answer("GET", "/api/categories", 200, R"([{"code":"B","name":"Categoria B"}])");
        scripted->answer("POST", "/api/auth/login", 200, R"({"accessToken":"a1","refreshToken":"r1"})");
        scripted->answer("GET", "/api/auth/me", 200,
                         R"({"id":7,"email":"ana@velmora.test","emailVerified":true})");
        auto c = std::make_unique<Client>(std::make_unique<Api>(
            scripted->baseUrl(), std::make_unique<TokenStore>(std::make_unique<FailingStore>())));
        c->show();
        awaitTask(c->state->start());
        fillLogin(*c, QStringLiteral("ana@velmora.test"), kPassword);
        c->click("submit");
        QTRY_COMPARE(
            c->notice(),
            QStringLiteral("Ești conectat, dar depozitul securizat al sistemului nu e disponibil: la "
                           "următoarea pornire va trebui să te conectezi din nou."));
        QVERIFY(c->state->account);
        QCOMPARE(c->branch(), RootBranch::CategoryChoice);
    }

    void secondStepWithoutMethodsUsesTheAuthenticator() {
        auto c = openScripted();
        scripted->answer("POST", "/api/auth/login", 200,
                         R"({"twoFactorRequired":true,"challengeToken":"c1"})");
        scripted->answer("POST", "/api/auth/login/2fa", 400,
                         R"({"error":"invalid_code","message":"Codul nu este corect."})");
        fillLogin(*c, QStringLiteral("ana@velmora.test"), kPassword);
        c->click("submit");
        QTRY_COMPARE(c->navigator()->depth(), 2);
        QVERIFY(!c->shown<QWidget>(QStringLiteral("methods")));
        QCOMPARE(c->shown<QLabel>(QStringLiteral("methodHint"))->text(),
                 QStringLiteral("Codul de 6 cifre din aplicația Authenticator."));
        QTRY_COMPARE(QApplication::focusWidget(), c->field("code"));
        QTest::keyClicks(c->field("code"), QStringLiteral(" 123456  "));
        QTest::keyClick(c->field("code"), Qt::Key_Return);
        // A second Enter while the first verification runs sends nothing more.
        QTest::keyClick(c->field("code"), Qt::Key_Return);
        QTRY_COMPARE(c->shown<ErrorText>() ? c->shown<ErrorText>()->text() : QString(),
                     QStringLiteral("Codul nu este corect."));
        const auto sent = scripted->requests("/api/auth/login/2fa");
        QCOMPARE(sent.size(), 1);
        const QJsonObject body = sent.first().json();
        QCOMPARE(body.value(QStringLiteral("challengeToken")).toString(), QStringLiteral("c1"));
        QCOMPARE(body.value(QStringLiteral("method")).toString(), QStringLiteral("totp"));
        QCOMPARE(body.value(QStringLiteral("code")).toString(), QStringLiteral("123456"));
        QCOMPARE(body.value(QStringLiteral("rememberDevice")), QJsonValue(false));

        // Giving up returns to a usable sign-in form.
        c->click("back");
        QTRY_COMPARE(c->navigator()->depth(), 1);
        QTRY_VERIFY(!c->login()->busy());
        QCOMPARE(c->shown<QPushButton>(QStringLiteral("submit"))->text(), QStringLiteral("Intră în cont"));
        QVERIFY(c->shown<QPushButton>(QStringLiteral("submit"))->isEnabled());
    }

    void emailCodeWordingAndMethodSwitch() {
        auto c = openScripted();
        scripted->answer(
            "POST", "/api/auth/login", 200,
            R"({"twoFactorRequired":true,"challengeToken":"c2","methods":["email","totp","push"]})");
        scripted->answer("POST", "/api/auth/2fa/email/send", 200, "{}");
        scripted->answer("POST", "/api/auth/login/2fa", 400,
                         R"({"error":"invalid_code","message":"Codul a expirat."})");
        fillLogin(*c, QStringLiteral("ana@velmora.test"), kPassword);
        c->click("submit");
        QTRY_COMPARE(c->navigator()->depth(), 2);
        QStringList chips;
        for (auto* chip : c->shown<QWidget>(QStringLiteral("methods"))->findChildren<QAbstractButton*>())
            chips << chip->text() + (chip->isChecked() ? QStringLiteral("*") : QString());
        QCOMPARE(chips, (QStringList{"Cod pe email*", "Authenticator", "push"}));
        QCOMPARE(c->shown<QLabel>(QStringLiteral("emailHint"))->text(),
                 QStringLiteral("Cere codul pe email."));
        QCOMPARE(c->shown<QPushButton>(QStringLiteral("sendEmail"))->text(), QStringLiteral("Trimite codul"));

        c->click("sendEmail");
        QTRY_COMPARE(c->notice(), QStringLiteral("Codul a fost trimis pe email."));
        QCOMPARE(scripted->requests("/api/auth/2fa/email/send").first().json(),
                 (QJsonObject{{"challengeToken", "c2"}}));
        QCOMPARE(c->shown<QLabel>(QStringLiteral("emailHint"))->text(),
                 QStringLiteral("Ți-am trimis un cod de 6 cifre pe email (valabil 10 minute)."));
        QCOMPARE(c->shown<QPushButton>(QStringLiteral("sendEmail"))->text(), QStringLiteral("Retrimite"));

        type(c->field("code"), QStringLiteral("654321"));
        c->click("verify");
        QTRY_VERIFY(c->shown<ErrorText>());
        QCOMPARE(scripted->requests("/api/auth/login/2fa").first().json().value("method").toString(),
                 QStringLiteral("email"));
        c->click("method_totp");
        QVERIFY(!c->shown<ErrorText>());
        QCOMPARE(c->field("code")->text(), QStringLiteral("654321"));
        QVERIFY(!c->shown<QWidget>(QStringLiteral("sendEmail")));
    }

    void layoutBreakpoint_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("899") << 899 << false;
        QTest::newRow("900") << 900 << true;
    }
    void layoutBreakpoint() {
        QFETCH(int, width);
        QFETCH(bool, wide);
        auto c = openScripted({width, 800});
        LoginScreen* login = c->login();
        QCOMPARE(login->width(), width);
        QCOMPARE(login->wideLayout(), wide);
        QCOMPARE(bool(c->shown<QWidget>(QStringLiteral("roadPanel"))), wide);
        QCOMPARE(bool(c->shown<QWidget>(QStringLiteral("roadBanner"))), !wide);
        // Both layouts show the same season plate: the year span alone.
        const QString season = yearSpan(QDate::currentDate());
        const QWidget* layout =
            c->shown<QWidget>(wide ? QStringLiteral("roadPanel") : QStringLiteral("roadBanner"));
        const auto plates = layout->findChildren<QLabel*>();
        QVERIFY(
            std::any_of(plates.begin(), plates.end(), [&](const QLabel* l) { return l->text() == season; }));
        QCOMPARE(c->shown<QWidget>(QStringLiteral("butonTema"))->geometry().topRight(),
                 QPoint(width - 1 - 10, 10));
        // Typed text survives a change of layout.
        type(c->field("email"), QStringLiteral("ana@velmora.test"));
        c->window->resize(wide ? 899 : 900, 800);
        QTRY_COMPARE(login->wideLayout(), !wide);
        QCOMPARE(c->field("email")->text(), QStringLiteral("ana@velmora.test"));
    }

    void firstPageLinksAndGuestTest() {
        auto c = openScripted();
        c->click("firstPageLink");
        QTest::mouseClick(c->shown<QWidget>(QStringLiteral("brandRow")), Qt::LeftButton);
        const QUrl first(scripted->baseUrl() + QStringLiteral("/"));
        QCOMPARE(browser.opened, (QList<QUrl>{first, first}));

        c->click("guestTest");
        QTRY_COMPARE(c->navigator()->depth(), 2);
        QVERIFY(qobject_cast<TrialStartScreen*>(c->navigator()->top()));
        // The visitor chose to create an account on the guest test's result page.
        c->state->askToRegister();
        c->click("back");
        QTRY_COMPARE(c->navigator()->depth(), 1);
        QTRY_VERIFY(c->login()->registerMode());
        QCOMPARE(c->shown<QLabel>(QStringLiteral("title"))->text(), QStringLiteral("Cont nou"));
    }

    // With no browser to open it, the first page's address is told in a notice.
    void firstPageWithoutABrowserSaysSo() {
        auto c = openScripted();
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        c->click("firstPageLink");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "open");
        QCOMPARE(c->notice(), QStringLiteral("Nu am putut deschide browserul. Adresa este ") +
                                  scripted->baseUrl() + QStringLiteral("/"));
    }
};

// The real URL plug-in, as the host registers it.
bool registerUrlLauncher() {
    return VelmoraUrlLauncherPluginRegisterWithRegistrar(
        VelmoraPluginRegistrarForName(VELMORA_URL_LAUNCHER_PLUGIN_NAME));
}

int main(int argc, char** argv) {
    return runClientTests<TestAuthScreens>(argc, argv, registerUrlLauncher);
}
#include "tst_auth_screens.moc"
