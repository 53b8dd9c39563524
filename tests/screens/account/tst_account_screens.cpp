#include "api/await_task.h"
#include "api/test_server.h"
#include "api/token_store.h"
#include "client_test_main.h"
#include "client_window.h"
#include "components/common/ask_text_dialog.h"
#include "components/common/confirm_dialog.h"
#include "components/common/content_page.h"
#include "components/design/buton_tema.h"
#include "components/design/switch.h"
#include "components/top_actions/top_bar.h"
#include "dark_app_theme.h"
#include "screens/account/account_row.h"
#include "screens/account/account_screen.h"
#include "screens/account/event_wording.h"
#include "screens/account/events_screen.h"
#include "screens/account/sessions_screen.h"
#include "screens/account/text_dialog.h"
#include "screens/account/totp_dialog.h"
#include "screens/home_shell/meniu_lateral.h"
#include "server_process.h"
#include "totp.h"
#include "user_input.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

namespace {

constexpr int kSlowMs = 20000;

// The application's window, with the ways into the account tab.
struct Client : ClientWindow {
    using ClientWindow::ClientWindow;

    AccountRow* row(const char* name) const { return shown<AccountRow>(QString::fromLatin1(name)); }
    Switch* toggle(const char* name) const { return shown<Switch>(QString::fromLatin1(name)); }
    // Clicks the title of a row or a button of the page; false when neither is shown.
    bool activate(const QString& name) const {
        if (AccountRow* r = shown<AccountRow>(name))
            clickWords(r, r->title());
        else if (QAbstractButton* button = shown<QAbstractButton>(name))
            click(button);
        else
            return false;
        return true;
    }
    QJsonObject me() const { return awaitTask(state->api().get(QStringLiteral("/api/auth/me"))).toObject(); }
};

// A new client signed in with the stored refresh token, on its account tab.
std::unique_ptr<Client> openAccountTab(const QString& baseUrl) {
    auto c = openClient<Client>(baseUrl, {1280, 900});
    awaitTask(c->state->start());
    c->state->categoryChosen = true;
    c->state->openTab(3);
    return c;
}

// Answers the open text prompt; an empty optional cancels it.
void answer(const Client& c, std::optional<QString> text) {
    QTRY_VERIFY_WITH_TIMEOUT(c.dialog<AskTextDialog>(), kSlowMs);
    AskTextDialog* d = c.dialog<AskTextDialog>();
    if (!text) {
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
    } else {
        auto* field = d->findChild<QLineEdit*>(QStringLiteral("field"));
        field->clear();
        QTest::keyClicks(field, *text);
        QTest::mouseClick(d->findChild<QPushButton*>(QStringLiteral("ok")), Qt::LeftButton);
    }
    QTRY_VERIFY(!d->isVisible());
}

// The title of the open text prompt, or "" when none is open.
QString promptTitle(const Client& c) {
    AskTextDialog* d = c.dialog<AskTextDialog>();
    return d ? d->windowTitle() : QString();
}

// The title of the open text prompt or confirmation, or "" when none is open.
QString openPromptTitle(const Client& c) {
    if (ConfirmDialog* d = c.dialog<ConfirmDialog>())
        return d->findChild<QLabel*>(QStringLiteral("dialogTitle"))->text();
    return promptTitle(c);
}

// Answers the open confirmation: confirm or cancel.
void decide(const Client& c, bool confirmIt) {
    ConfirmDialog* d = c.dialog<ConfirmDialog>();
    QTest::mouseClick(d->findChild<QPushButton*>(QLatin1String(confirmIt ? "confirm" : "cancel")),
                      Qt::LeftButton);
    QTRY_VERIFY(!d->isVisible());
}

// The title of what the last click opened: the open dialog, else the page pushed above the shell;
// "" when nothing is open.
QString opened(const Client& c) {
    for (QDialog* d : c.window->findChildren<QDialog*>())
        if (d->isVisible())
            return d->windowTitle();
    if (c.navigator()->depth() > 1)
        return c.navigator()->top()->findChild<TopBar*>()->title();
    return {};
}

// The widget a pointer over the words inside root is over.
QWidget* underWords(QWidget* root, const QString& words) {
    QWidget* window = root->window();
    return window->childAt(root->mapTo(window, wordsPosition(root, words)));
}

// The colour of the opaque pixels of the row's icon.
QColor iconInk(const AccountRow* row) {
    QImage image;
    for (const QLabel* label : row->findChildren<QLabel*>())
        if (!label->pixmap().isNull())
            image = label->pixmap().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) == 255)
                return QColor(image.pixel(x, y));
    return {};
}

// Signs in from another device, as a second session of the same account.
void signInElsewhere(const QString& baseUrl, const QString& email, const QString& password) {
    QNetworkAccessManager network;
    QNetworkRequest request(QUrl(baseUrl + QStringLiteral("/api/auth/login")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    const QJsonObject body{{QStringLiteral("email"), email},
                           {QStringLiteral("password"), password},
                           {QStringLiteral("deviceType"), QStringLiteral("android")},
                           {QStringLiteral("deviceName"), QStringLiteral("Telefonul Anei")}};
    QNetworkReply* reply = network.post(request, QJsonDocument(body).toJson());
    QTRY_VERIFY_WITH_TIMEOUT(reply->isFinished(), kSlowMs);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    delete reply;
}

} // namespace

class TestAccountScreens : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ServerProcess> velmora;
    int accounts = 0;

    const QString kPassword = QStringLiteral("Parola-Veche-2026");

    // A fresh account with a password, signed in on a new client on its account tab.
    std::unique_ptr<Client> openWithPassword(QString* email = nullptr) {
        auto c = openPasswordless(email);
        const QJsonObject body{{QStringLiteral("oldPassword"), QString()},
                               {QStringLiteral("newPassword"), kPassword}};
        awaitTask(c->state->api().post(QStringLiteral("/api/auth/change-password"), body));
        awaitTask(c->state->loadAccount());
        return c;
    }

    // A fresh account without a password, signed in on a new client on its account tab.
    std::unique_ptr<Client> openPasswordless(QString* email = nullptr) {
        const QString address = QStringLiteral("fara-parola-%1@velmora.test").arg(++accounts);
        if (email)
            *email = address;
        const QString token =
            velmora->runCommand({QStringLiteral("create-passwordless-user"), address, QStringLiteral("Ana")})
                .trimmed();
        awaitTask(TokenStore().writeRefresh(token));
        return openAccountTab(velmora->baseUrl());
    }

private Q_SLOTS:
    void initTestCase() {
        velmora = std::make_unique<ServerProcess>();
        // The file dialog drawn by Qt, which a test can type into, on every platform.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    }

    void init() { forgetStoredData(); }

    void authenticatorOnThenOffWithABackupCode() {
        auto c = openPasswordless();
        QTRY_VERIFY_WITH_TIMEOUT(c->toggle("authenticator"), kSlowMs);
        QVERIFY(!c->row("backupCodes"));
        clickWidget(c->toggle("authenticator"));
        QVERIFY(!c->toggle("authenticator")->isChecked()); // only a reloaded account moves it

        QTRY_VERIFY_WITH_TIMEOUT(c->dialog<TotpDialog>(), kSlowMs);
        TotpDialog* totp = c->dialog<TotpDialog>();
        const QString key = totp->findChild<QLabel*>(QStringLiteral("secret"))->text();
        QVERIFY(key.startsWith(QStringLiteral("Cheia: ")));
        QTest::keyClicks(totp->findChild<QLineEdit*>(QStringLiteral("code")), totpCode(key.mid(7)));
        QTest::mouseClick(totp->findChild<QPushButton*>(QStringLiteral("activate")), Qt::LeftButton);

        QTRY_VERIFY_WITH_TIMEOUT(c->dialog<TextDialog>(), kSlowMs);
        TextDialog* codesDialog = c->dialog<TextDialog>();
        const QStringList codes =
            codesDialog->findChild<QLabel*>(QStringLiteral("dialogText"))->text().split(QLatin1Char('\n'));
        QCOMPARE(codes.size(), 10);
        // Neither Escape nor a click beside it takes the codes off the screen.
        QTest::keyClick(codesDialog, Qt::Key_Escape);
        clickBeside(codesDialog);
        QVERIFY(codesDialog->isVisible());
        QTest::mouseClick(codesDialog->findChild<QPushButton*>(QStringLiteral("close")), Qt::LeftButton);
        QTRY_VERIFY(!c->dialog<TextDialog>());
        QTRY_VERIFY(c->toggle("authenticator") && c->toggle("authenticator")->isChecked());
        QCOMPARE(c->row("backupCodes")->title(), QStringLiteral("Coduri de rezervă: 10 rămase"));

        // No password and no e-mail method: the code is the only question.
        clickWidget(c->toggle("authenticator"));
        QTRY_COMPARE_WITH_TIMEOUT(promptTitle(*c), QStringLiteral("Cod"), kSlowMs);
        answer(*c, QStringLiteral("  ") + codes.first() + QStringLiteral(" "));
        QTRY_COMPARE_WITH_TIMEOUT(c->notice(), QStringLiteral("Dezactivat."), kSlowMs);
        // The rows are rebuilt when the account reloads.
        QTRY_VERIFY(c->toggle("authenticator") && !c->toggle("authenticator")->isChecked());
        QVERIFY(!c->row("backupCodes"));
        QCOMPARE(c->me().value(QStringLiteral("twoFactorTotp")), QJsonValue(false));
    }

    // The page's text is selectable, yet a click on a row's words starts the row as a click beside
    // them does, with the hand pointer over them.
    void clickingTheWordsOfARow_data() {
        QTest::addColumn<QString>("words");
        QTest::addColumn<QString>("opens");
        QTest::newRow("password") << "Schimbă parola"
                                  << "Parola nouă";
        QTest::newRow("password, subtitle") << "Celelalte sesiuni se închid."
                                            << "Parola nouă";
        QTest::newRow("e-mail") << "Schimbă emailul"
                                << "Emailul nou";
        QTest::newRow("authenticator switch") << "Aplicație Authenticator"
                                              << "Aplicația Authenticator";
        QTest::newRow("sessions") << "Sesiuni active"
                                  << "Sesiuni active";
        QTest::newRow("security log") << "Jurnal de securitate"
                                      << "Jurnal de securitate";
        QTest::newRow("export") << "Exportă datele (GDPR)"
                                << "Datele mele (JSON)";
        QTest::newRow("deletion") << "Șterge contul"
                                  << "Ștergi contul?";
    }

    void clickingTheWordsOfARow() {
        QFETCH(QString, words);
        QFETCH(QString, opens);
        auto c = openPasswordless();
        QTRY_VERIFY_WITH_TIMEOUT(c->row("deleteAccount"), kSlowMs);
        auto* page = c->shown<QWidget>(QStringLiteral("accountContent"));
        QCOMPARE(underWords(page, words)->cursor().shape(), Qt::PointingHandCursor);
        // The rest of the page stays selectable.
        auto* name = qobject_cast<QLabel*>(underWords(page, QStringLiteral("Ana")));
        QVERIFY(name && name->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));

        clickWords(page, words);
        QTRY_COMPARE_WITH_TIMEOUT(opened(*c), opens, kSlowMs);
    }

    // A second click while the first one's request runs starts nothing: one set-up (whose key
    // stays valid), one export.
    void aDoubleClickStartsOneFlow_data() {
        QTest::addColumn<QString>("words"); // "" clicks the switch itself
        QTest::addColumn<QString>("opens");
        QTest::newRow("authenticator switch") << ""
                                              << "Aplicația Authenticator";
        QTest::newRow("authenticator row") << "Aplicație Authenticator"
                                           << "Aplicația Authenticator";
        QTest::newRow("export") << "Exportă datele (GDPR)"
                                << "Datele mele (JSON)";
    }

    void aDoubleClickStartsOneFlow() {
        QFETCH(QString, words);
        QFETCH(QString, opens);
        auto c = openPasswordless();
        QTRY_VERIFY_WITH_TIMEOUT(c->toggle("authenticator"), kSlowMs);
        auto* page = c->shown<QWidget>(QStringLiteral("accountContent"));
        for (int i = 0; i < 2; ++i) {
            if (words.isEmpty())
                clickWidget(c->toggle("authenticator"));
            else
                clickWords(page, words);
        }
        QTRY_COMPARE_WITH_TIMEOUT(opened(*c), opens, kSlowMs);
        // Give a second answer time to arrive before counting.
        QTest::qWait(500);
        qsizetype shown = 0;
        for (QDialog* d : c->window->findChildren<QDialog*>())
            shown += d->isVisible();
        QCOMPARE(shown, 1);
        QCOMPARE(c->notice(), QString());
        if (TotpDialog* totp = c->dialog<TotpDialog>()) {
            const QString key = totp->findChild<QLabel*>(QStringLiteral("secret"))->text().mid(7);
            QTest::keyClicks(totp->findChild<QLineEdit*>(QStringLiteral("code")), totpCode(key));
            QTest::mouseClick(totp->findChild<QPushButton*>(QStringLiteral("activate")), Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(c->dialog<TextDialog>(), kSlowMs);
            QCOMPARE(c->me().value(QStringLiteral("twoFactorTotp")), QJsonValue(true));
        }
    }

    void deleteIconInTheThemesErrorColour() {
        const DarkAppTheme dark;
        const QColor error = Theme::of(true).scheme().error;
        QVERIFY(error != Theme::of(false).scheme().error);
        auto c = openPasswordless();
        QTRY_VERIFY_WITH_TIMEOUT(c->row("deleteAccount"), kSlowMs);
        QCOMPARE(iconInk(c->row("deleteAccount")).name(), error.name());
    }

    // Only another account record rebuilds the page: a theme switch or opening the tab again keeps
    // its rows, with the keyboard focus where it was and the icons in the new theme's colours.
    void thePageIsRebuiltForAnotherAccountOnly() {
        auto c = openPasswordless();
        QTRY_VERIFY_WITH_TIMEOUT(c->row("deleteAccount"), kSlowMs);
        const QPointer<AccountRow> row = c->row("changePassword");
        auto* theme = c->shown<ButonTema>();
        c->click(theme); // "mixt", still dark
        c->click(theme);
        QCOMPARE(c->state->tema, AppState::kTemaLuminos);
        clickWords(c->shown<MeniuLateral>(), QStringLiteral("Cont"));
        // Let a page dropped by either change go.
        QTest::qWait(200);
        QVERIFY(row && row->isVisible());
        QCOMPARE(iconInk(c->row("deleteAccount")).name(), Theme::of(false).scheme().error.name());

        // The same changes while a row has the keyboard focus; a click on the theme button or the menu
        // would take the focus itself.
        c->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(c->window.get()));
        row->setFocus(Qt::TabFocusReason);
        c->state->comutaTema();
        c->state->openTab(3);
        QTest::qWait(200);
        QVERIFY(row && row->hasFocus());

        QVERIFY(c->activate(QStringLiteral("changeName")));
        answer(*c, QStringLiteral("Ioana"));
        // The new page shows once the event loop has run.
        QTRY_VERIFY_WITH_TIMEOUT(!row && c->shown<QWidget>(QStringLiteral("accountContent")), kSlowMs);
        QVERIFY(!wordsPosition(c->shown<QWidget>(QStringLiteral("accountContent")), QStringLiteral("Ioana"))
                     .isNull());
    }

    // In a window too narrow for both side by side, the sign-out buttons go one under the other,
    // whole and inside the page.
    void signOutButtonsWrapInANarrowWindow() {
        auto c = openPasswordless();
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<QPushButton>(QStringLiteral("signOutEverywhere")), kSlowMs);
        c->window->resize(360, 800);
        auto* page = c->shown<ContentPage>(QStringLiteral("accountContent"));
        QTRY_COMPARE(page->width(), 360);
        QTest::keyClick(c->window->windowHandle(), Qt::Key_End);
        QTRY_COMPARE(page->verticalScrollBar()->value(), page->verticalScrollBar()->maximum());
        auto* here = c->shown<QPushButton>(QStringLiteral("signOut"));
        auto* everywhere = c->shown<QPushButton>(QStringLiteral("signOutEverywhere"));
        QVERIFY(here->sizeHint().width() + 8 + everywhere->sizeHint().width() >
                page->viewport()->width() - 32);
        for (QPushButton* button : {here, everywhere}) {
            const QRect shown(button->mapTo(page->viewport(), QPoint(0, 0)), button->size());
            QVERIFY2(page->viewport()->rect().contains(shown), qPrintable(button->text()));
            QVERIFY(button->width() >= button->sizeHint().width());
        }
        QVERIFY(everywhere->y() >= here->y() + here->height());
    }

    void withoutPasswordNothingAsksForOne_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QStringList>("answers"); // prompt title, then the text typed
        QTest::newRow("email") << "changeEmail"
                               << QStringList{QStringLiteral("Emailul nou"),
                                              QStringLiteral(" nou-%1@velmora.test ")};
        QTest::newRow("password") << "changePassword"
                                  << QStringList{QStringLiteral("Parola nouă"),
                                                 QStringLiteral("Parola-Noua-2026")};
    }

    void withoutPasswordNothingAsksForOne() {
        QFETCH(QString, row);
        QFETCH(QStringList, answers);
        auto c = openPasswordless();
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<AccountRow>(row), kSlowMs);
        QVERIFY(c->activate(row));
        QTRY_COMPARE_WITH_TIMEOUT(promptTitle(*c), answers[0], kSlowMs);
        const QString typed =
            answers[1].contains(QLatin1String("%1")) ? answers[1].arg(accounts) : answers[1];
        answer(*c, typed);
        // The service accepts the request only with a null or empty current password.
        QTRY_VERIFY_WITH_TIMEOUT(!c->notice().isEmpty(), kSlowMs);
        QVERIFY(!c->dialog<AskTextDialog>());
        const QJsonObject me = c->me();
        // A confirmed address stays until the new one is confirmed: the link goes to the new one.
        if (row == QLatin1String("changeEmail"))
            QVERIFY(!velmora->lastMailTo(typed.trimmed()).isEmpty());
        else
            QCOMPARE(me.value(QStringLiteral("hasPassword")), QJsonValue(true));
    }

    void deletingWithoutPasswordSignsOut() {
        QString email;
        auto c = openPasswordless(&email);
        QTRY_VERIFY_WITH_TIMEOUT(c->row("deleteAccount"), kSlowMs);
        QVERIFY(c->activate(QStringLiteral("deleteAccount")));
        QTRY_VERIFY(c->dialog<ConfirmDialog>());
        QTest::mouseClick(c->dialog<ConfirmDialog>()->findChild<QPushButton*>(QStringLiteral("confirm")),
                          Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!c->state->account, kSlowMs);
        QVERIFY(!c->dialog<AskTextDialog>());
    }

    void cancellingAPromptSendsNothing_data() {
        QTest::addColumn<QString>("row");
        // Prompt titles, each but the last followed by what is typed ("" confirms a question);
        // the last prompt is cancelled.
        QTest::addColumn<QStringList>("steps");
        const QString email = QStringLiteral("alt@velmora.test");
        QTest::newRow("name") << "changeName" << QStringList{QStringLiteral("Numele")};
        QTest::newRow("new e-mail") << "changeEmail" << QStringList{QStringLiteral("Emailul nou")};
        QTest::newRow("e-mail, password")
            << "changeEmail"
            << QStringList{QStringLiteral("Emailul nou"), email, QStringLiteral("Parola actuală")};
        QTest::newRow("old password") << "changePassword" << QStringList{QStringLiteral("Parola veche")};
        QTest::newRow("new password")
            << "changePassword"
            << QStringList{QStringLiteral("Parola veche"), kPassword, QStringLiteral("Parola nouă")};
        QTest::newRow("deletion") << "deleteAccount" << QStringList{QStringLiteral("Ștergi contul?")};
        QTest::newRow("deletion, password")
            << "deleteAccount"
            << QStringList{QStringLiteral("Ștergi contul?"), QString(), QStringLiteral("Parola")};
    }

    void cancellingAPromptSendsNothing() {
        QFETCH(QString, row);
        QFETCH(QStringList, steps);
        auto c = openWithPassword();
        QTRY_VERIFY_WITH_TIMEOUT(c->state->account->hasPassword() && c->shown<QWidget>(row), kSlowMs);
        const QJsonObject before = c->me();
        const auto events = [&c] {
            return awaitTask(c->state->api().get(QStringLiteral("/api/auth/security-events")))
                .toArray()
                .size();
        };
        const qsizetype eventsBefore = events();

        QVERIFY(c->activate(row));
        for (qsizetype i = 0; i < steps.size(); i += 2) {
            QTRY_COMPARE_WITH_TIMEOUT(openPromptTitle(*c), steps[i], kSlowMs);
            const bool last = i + 1 >= steps.size();
            if (c->dialog<ConfirmDialog>())
                decide(*c, !last);
            else
                answer(*c, last ? std::nullopt : std::optional<QString>(steps[i + 1]));
        }
        // Give a stray request time to reach the service before looking.
        QTest::qWait(500);
        QVERIFY(openPromptTitle(*c).isEmpty());
        QCOMPARE(c->notice(), QString());
        QCOMPARE(c->me(), before);
        QCOMPARE(events(), eventsBefore);
        QVERIFY(velmora->lastMailTo(QStringLiteral("alt@velmora.test")).isEmpty());
    }

    void backupCodesAnswerWithoutCodesIsAnError() {
        // Only a scripted service can leave the codes out; the real one always sends them.
        TestServer service;
        service.answer("POST", "/api/auth/refresh", 200, R"({"accessToken":"a1","refreshToken":"r2"})");
        service.answer("GET", "/api/auth/me", 200,
                       R"({"id":7,"email":"ana@velmora.test","emailVerified":true,"hasPassword":false,)"
                       R"("twoFactorTotp":true,"backupCodesRemaining":2})");
        service.answer("GET", "/api/categories", 200, R"([{"code":"B","name":"Categoria B"}])");
        service.answer("POST", "/api/auth/2fa/backup-codes", 200, "{}");
        awaitTask(TokenStore().writeRefresh(QStringLiteral("r1")));
        auto c = openAccountTab(service.baseUrl());
        QTRY_VERIFY_WITH_TIMEOUT(c->row("backupCodes"), kSlowMs);
        QVERIFY(c->activate(QStringLiteral("backupCodes")));
        QTRY_COMPARE_WITH_TIMEOUT(promptTitle(*c), QStringLiteral("Cod"), kSlowMs);
        answer(*c, QStringLiteral("123456"));
        QTRY_COMPARE_WITH_TIMEOUT(
            c->notice(), QStringLiteral("Eroare: răspuns nevalid de la server (câmpul „backupCodes”)"),
            kSlowMs);
        QVERIFY(!c->dialog<TextDialog>());
        QCOMPARE(service.requests("/api/auth/2fa/backup-codes").size(), 1);
    }

    void theCurrentSessionCannotBeClosed() {
        QString email;
        auto c = openWithPassword(&email);
        signInElsewhere(velmora->baseUrl(), email, kPassword);
        QTRY_VERIFY_WITH_TIMEOUT(c->row("sessions"), kSlowMs);
        QVERIFY(c->activate(QStringLiteral("sessions")));
        const auto sessions = [&c] {
            QList<AccountRow*> shown;
            for (AccountRow* row :
                 c->navigator()->top()->findChildren<AccountRow*>(QStringLiteral("session")))
                if (row->isVisibleTo(c->navigator()->top()))
                    shown.append(row);
            return shown;
        };
        QTRY_COMPARE_WITH_TIMEOUT(sessions().size(), 2, kSlowMs);
        QList<AccountRow*> rows = sessions();
        AccountRow* current = rows[0]->title().endsWith(QStringLiteral(" (acesta)")) ? rows[0] : rows[1];
        AccountRow* other = current == rows[0] ? rows[1] : rows[0];
        QVERIFY(!current->findChild<QAbstractButton*>(QStringLiteral("closeSession")));
        QCOMPARE(other->title(), QStringLiteral("Telefonul Anei"));
        // A double click closes it once: no second request, no "not found" notice.
        auto* close = other->findChild<QAbstractButton*>(QStringLiteral("closeSession"));
        clickWidget(close);
        clickWidget(close);
        QTRY_COMPARE_WITH_TIMEOUT(sessions().size(), 1, kSlowMs);
        QVERIFY(sessions().first()->title().endsWith(QStringLiteral(" (acesta)")));
        QTest::qWait(500);
        QCOMPARE(c->notice(), QString());
        const QJsonObject left =
            awaitTask(c->state->api().get(QStringLiteral("/api/auth/sessions"))).toObject();
        QCOMPARE(left.value(QStringLiteral("sessions")).toArray().size(), 1);
    }

    void eventsPageListsWhatHappened() {
        auto c = openWithPassword();
        QTRY_VERIFY_WITH_TIMEOUT(c->row("events"), kSlowMs);
        QVERIFY(c->activate(QStringLiteral("events")));
        QTRY_VERIFY_WITH_TIMEOUT(
            !c->navigator()->top()->findChildren<QLabel*>(QStringLiteral("eventTitle")).isEmpty(), kSlowMs);
        QStringList titles;
        for (QLabel* title : c->navigator()->top()->findChildren<QLabel*>(QStringLiteral("eventTitle")))
            titles.append(title->text());
        QVERIFY2(titles.contains(QStringLiteral("Parolă schimbată")),
                 qPrintable(titles.join(QLatin1Char('|'))));
    }

    void eventSubtitles_data() {
        QTest::addColumn<QJsonObject>("event");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitleEnd");
        const auto event = [](const char* type, QJsonValue details) {
            QJsonObject e{{QStringLiteral("type"), QString::fromLatin1(type)},
                          {QStringLiteral("createdAt"), QStringLiteral("2026-03-01T10:00:00Z")},
                          {QStringLiteral("ip"), QStringLiteral("10.0.0.7")}};
            if (!details.isUndefined())
                e.insert(QStringLiteral("details"), details);
            return e;
        };
        QTest::newRow("2fa disabled, all")
            << event("2fa_disabled", QStringLiteral("all")) << "Doi pași dezactivat"
            << "10.0.0.7 · toate metodele";
        QTest::newRow("2fa enabled, totp")
            << event("2fa_enabled", QStringLiteral("totp")) << "Doi pași activat"
            << "10.0.0.7 · Authenticator";
        QTest::newRow("2fa, email") << event("2fa_enabled", QStringLiteral("email")) << "Doi pași activat"
                                    << "10.0.0.7 · cod pe email";
        QTest::newRow("2fa, other method")
            << event("2fa_disabled", QStringLiteral("sms")) << "Doi pași dezactivat"
            << "10.0.0.7 · sms";
        QTest::newRow("wrong code, backup codes") << event("2fa_code_failed", QStringLiteral("backup_codes"))
                                                  << "Cod greșit la verificarea în doi pași"
                                                  << "10.0.0.7 · coduri de rezervă noi";
        QTest::newRow("wrong code, disabling")
            << event("2fa_code_failed", QStringLiteral("disable")) << "Cod greșit la verificarea în doi pași"
            << "10.0.0.7 · dezactivare";
        QTest::newRow("second step locked")
            << event("2fa_locked", QJsonValue()) << "Al doilea pas blocat temporar"
            << " · 10.0.0.7";
        QTest::newRow("login with details")
            << event("login_ok", QStringLiteral("totp")) << "Autentificare reușită"
            << " · 10.0.0.7";
        QTest::newRow("unknown type") << event("ceva_nou", QJsonValue()) << "ceva_nou"
                                      << " · 10.0.0.7";
        QTest::newRow("wrong code, replacing the authenticator")
            << event("2fa_code_failed", QStringLiteral("totp_setup"))
            << "Cod greșit la verificarea în doi pași"
            << "10.0.0.7 · înlocuirea aplicației Authenticator";
        QTest::newRow("trusted device closed")
            << event("trusted_device_revoked", QJsonValue()) << "Dispozitiv de încredere închis"
            << " · 10.0.0.7";
        // An empty address leaves no separator behind.
        QJsonObject noAddress = event("2fa_enabled", QStringLiteral("totp"));
        noAddress.insert(QStringLiteral("ip"), QString());
        QTest::newRow("empty address, details") << noAddress << "Doi pași activat"
                                                << ":00 · Authenticator";
        noAddress.insert(QStringLiteral("type"), QStringLiteral("login_ok"));
        QTest::newRow("empty address") << noAddress << "Autentificare reușită"
                                       << ":00";
    }

    void eventSubtitles() {
        QFETCH(QJsonObject, event);
        QFETCH(QString, title);
        QFETCH(QString, subtitleEnd);
        QCOMPARE(eventTitle(event.value(QStringLiteral("type")).toString()), title);
        const QString subtitle = eventSubtitle(event);
        QVERIFY2(subtitle.endsWith(subtitleEnd), qPrintable(subtitle));
        QVERIFY(subtitle.startsWith(QStringLiteral("01.03.2026 ")));
        QVERIFY2(!subtitle.contains(QStringLiteral(" ·  · ")), qPrintable(subtitle));
    }

    // Sessions opened by this client are named after this machine and its system.
    void aSignInNamesThisMachine() {
        QString email;
        auto c = openWithPassword(&email);
        const QJsonObject login{{QStringLiteral("email"), email}, {QStringLiteral("password"), kPassword}};
        awaitTask(c->state->api().authPost(QStringLiteral("/api/auth/login"), login));
        const QJsonObject list =
            awaitTask(c->state->api().get(QStringLiteral("/api/auth/sessions"))).toObject();
        QJsonObject mine;
        for (const QJsonValue session : list.value(QStringLiteral("sessions")).toArray())
            if (session[QStringLiteral("id")] == list.value(QStringLiteral("current")))
                mine = session.toObject();
        const QString name = mine.value(QStringLiteral("deviceName")).toString();
        QVERIFY2(name.contains(QSysInfo::machineHostName()) && name.contains(QSysInfo::prettyProductName()),
                 qPrintable(name));
#ifdef Q_OS_LINUX
        QCOMPARE(mine.value(QStringLiteral("deviceType")).toString(), QStringLiteral("linux"));
#endif
    }

    // A trusted device has its own close button, like a session; the device asks for the second step
    // again afterwards.
    void aTrustedDeviceClosesFromItsRow() {
        QString email;
        auto c = openWithPassword(&email);
        Api& api = c->state->api();
        // Each code comes in a new mail, which may arrive after the answer.
        QString mail = velmora->lastMailTo(email);
        const auto nextCode = [&] {
            QTRY_VERIFY_WITH_TIMEOUT(velmora->lastMailTo(email) != mail, kSlowMs);
            mail = velmora->lastMailTo(email);
        };
        const auto code = [&] {
            return QRegularExpression(QStringLiteral("\\n {4}(\\d{6})\\r?\\n")).match(mail).captured(1);
        };
        awaitTask(api.post(QStringLiteral("/api/auth/2fa/email/enable"), QJsonObject{}));
        nextCode();
        awaitTask(api.post(QStringLiteral("/api/auth/2fa/email/enable"),
                           QJsonObject{{QStringLiteral("code"), code()}}));
        const QJsonObject login{{QStringLiteral("email"), email}, {QStringLiteral("password"), kPassword}};
        const QJsonObject challenge =
            awaitTask(api.post(QStringLiteral("/api/auth/login"), login)).toObject();
        nextCode();
        const QJsonObject secondStep{
            {QStringLiteral("challengeToken"), challenge[QStringLiteral("challengeToken")]},
            {QStringLiteral("method"), QStringLiteral("email")},
            {QStringLiteral("code"), code()},
            {QStringLiteral("rememberDevice"), true}};
        const QString device = awaitTask(api.post(QStringLiteral("/api/auth/login/2fa"), secondStep))
                                   .toObject()
                                   .value(QStringLiteral("trustedDeviceToken"))
                                   .toString();
        QVERIFY(!device.isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(c->row("sessions"), kSlowMs);
        QVERIFY(c->activate(QStringLiteral("sessions")));
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<AccountRow>(QStringLiteral("trustedDevice")), kSlowMs);
        auto* close = c->shown<AccountRow>(QStringLiteral("trustedDevice"))
                          ->findChild<QAbstractButton*>(QStringLiteral("closeTrustedDevice"));
        QVERIFY(close);
        QCOMPARE(close->toolTip(), QStringLiteral("Închide dispozitivul de încredere"));
        clickWidget(close);
        QTRY_VERIFY_WITH_TIMEOUT(!c->shown<AccountRow>(QStringLiteral("trustedDevice")), kSlowMs);
        QCOMPARE(c->notice(), QString());
        const QJsonObject left = awaitTask(api.get(QStringLiteral("/api/auth/sessions"))).toObject();
        QCOMPARE(left.value(QStringLiteral("trustedDevices")).toArray().size(), 0);
        QJsonObject again = login;
        again.insert(QStringLiteral("trustedDeviceToken"), device);
        QCOMPARE(awaitTask(api.post(QStringLiteral("/api/auth/login"), again))
                     .toObject()
                     .value(QStringLiteral("twoFactorRequired")),
                 QJsonValue(true));
    }

    // With a password, turning the authenticator on asks for it before the service hands out a key.
    void anAccountWithAPasswordTurnsTheAuthenticatorOnWithIt() {
        auto c = openWithPassword();
        QTRY_VERIFY_WITH_TIMEOUT(c->state->account->hasPassword() && c->toggle("authenticator"), kSlowMs);
        clickWidget(c->toggle("authenticator"));
        QTRY_COMPARE_WITH_TIMEOUT(promptTitle(*c), QStringLiteral("Parola"), kSlowMs);
        answer(*c, QStringLiteral("nu-e-parola-mea"));
        QTRY_COMPARE_WITH_TIMEOUT(c->notice(), QStringLiteral("Parola actuală nu este corectă."), kSlowMs);
        QVERIFY(!c->dialog<TotpDialog>());

        clickWidget(c->toggle("authenticator"));
        QTRY_COMPARE_WITH_TIMEOUT(promptTitle(*c), QStringLiteral("Parola"), kSlowMs);
        answer(*c, kPassword);
        QTRY_VERIFY_WITH_TIMEOUT(c->dialog<TotpDialog>(), kSlowMs);
        TotpDialog* totp = c->dialog<TotpDialog>();
        const QString key = totp->findChild<QLabel*>(QStringLiteral("secret"))->text().mid(7);
        QTest::keyClicks(totp->findChild<QLineEdit*>(QStringLiteral("code")), totpCode(key));
        QTest::mouseClick(totp->findChild<QPushButton*>(QStringLiteral("activate")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(c->dialog<TextDialog>(), kSlowMs);
        QCOMPARE(c->me().value(QStringLiteral("twoFactorTotp")), QJsonValue(true));
    }

    // A mistyped code keeps the dialog and its key, with the error under the field; the right code then
    // turns the authenticator on with that same key.
    void aWrongAuthenticatorCodeKeepsTheSetUp() {
        auto c = openPasswordless();
        QTRY_VERIFY_WITH_TIMEOUT(c->row("deleteAccount"), kSlowMs);
        QVERIFY(c->activate(QStringLiteral("authenticator")));
        QTRY_VERIFY_WITH_TIMEOUT(c->dialog<TotpDialog>(), kSlowMs);
        QPointer<TotpDialog> totp = c->dialog<TotpDialog>();
        const QString key = totp->findChild<QLabel*>(QStringLiteral("secret"))->text();
        auto* field = totp->findChild<QLineEdit*>(QStringLiteral("code"));
        QTest::keyClicks(field, QStringLiteral("000000"));
        QTest::mouseClick(totp->findChild<QPushButton*>(QStringLiteral("activate")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(totp && totp->findChild<QLabel*>(QStringLiteral("codeError")) &&
                                     totp->findChild<QLabel*>(QStringLiteral("codeError"))->isVisible(),
                                 kSlowMs);
        auto* error = totp->findChild<QLabel*>(QStringLiteral("codeError"));
        QCOMPARE(error->text(), QStringLiteral("Codul nu este corect sau a expirat."));
        QVERIFY(error->y() > field->y());
        QVERIFY(totp->isVisible());
        QCOMPARE(c->notice(), QString());
        QCOMPARE(totp->findChild<QLabel*>(QStringLiteral("secret"))->text(), key);

        field->clear();
        QTest::keyClicks(field, totpCode(key.mid(7)));
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(c->dialog<TextDialog>(), kSlowMs);
        QVERIFY(!totp || !totp->isVisible());
        QCOMPARE(c->me().value(QStringLiteral("twoFactorTotp")), QJsonValue(true));
    }

    void theExportSavesToAJsonFile_data() {
        QTest::addColumn<bool>("saved");
        QTest::newRow("into a folder") << true;
        // The folder named in the path is a file, so nothing can be created in it, not even by root.
        QTest::newRow("folder is a file") << false;
    }

    void theExportSavesToAJsonFile() {
        QFETCH(bool, saved);
        QTemporaryDir temporary;
        QString folder = temporary.path();
        if (!saved) {
            folder += QStringLiteral("/un-fisier");
            QFile blocker(folder);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        const QString path = folder + QStringLiteral("/datele-mele.json");
        auto c = openPasswordless();
        QTRY_VERIFY_WITH_TIMEOUT(c->row("exportData"), kSlowMs);
        QVERIFY(c->activate(QStringLiteral("exportData")));
        QTRY_VERIFY_WITH_TIMEOUT(c->dialog<TextDialog>(), kSlowMs);
        TextDialog* dialog = c->dialog<TextDialog>();
        const QString shown = dialog->findChild<QLabel*>(QStringLiteral("dialogText"))->text();
        clickWords(dialog, QStringLiteral("Salvează ca fișier…"));
        QTRY_VERIFY_WITH_TIMEOUT(c->dialog<QFileDialog>(), kSlowMs);
        QFileDialog* files = c->dialog<QFileDialog>();
        QCOMPARE(files->acceptMode(), QFileDialog::AcceptSave);
        auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QVERIFY2(name->text().endsWith(QStringLiteral(".json")), qPrintable(name->text()));
        // Typed with the focus in the field, the dialog follows the text instead of keeping each
        // folder of the path selected on its way.
        QTest::mouseClick(name, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(name->hasFocus(), kSlowMs);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, path);
        // The dialog's name field keeps the Return key to itself: a user clicks "Save" once the
        // dialog has looked at the typed path and enabled it. The click goes to the button itself:
        // offscreen, the export dialog's cover may be found under the pointer instead.
        QPushButton* save = files->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save);
        QTRY_VERIFY_WITH_TIMEOUT(save->isEnabled(), kSlowMs);
        QTest::mouseClick(save, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!c->dialog<QFileDialog>(), kSlowMs);
        QTRY_VERIFY_WITH_TIMEOUT(!c->notice().isEmpty(), kSlowMs);
        QFile file(path);
        if (saved) {
            QCOMPARE(c->notice(), QStringLiteral("Datele au fost salvate în ") + path + u'.');
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QJsonDocument written = QJsonDocument::fromJson(file.readAll());
            QCOMPARE(written, QJsonDocument::fromJson(shown.toUtf8()));
            QVERIFY(!written.isNull());
        } else {
            QVERIFY2(c->notice().startsWith(QStringLiteral("Fișierul nu a putut fi salvat: ")),
                     qPrintable(c->notice()));
            QVERIFY(!file.exists());
        }
        // The data stays on screen, to copy or save again.
        QVERIFY(dialog->isVisible());
    }

    // The pencil sits on the brand-blue header: it takes the header's white, in either theme.
    void theNamePencilIsWhiteOnTheHeader_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void theNamePencilIsWhiteOnTheHeader() {
        QFETCH(bool, dark);
        auto c = openPasswordless();
        if (!dark) {
            c->state->comutaTema(); // mixed
            c->state->comutaTema(); // light
            QCOMPARE(c->state->tema, AppState::kTemaLuminos);
        }
        QTRY_VERIFY_WITH_TIMEOUT(c->shown<QToolButton>(QStringLiteral("changeName")), kSlowMs);
        auto* pencil = c->shown<QToolButton>(QStringLiteral("changeName"));
        const QImage image = pencil->icon().pixmap(pencil->iconSize()).toImage();
        QColor ink;
        for (int y = 0; y < image.height() && !ink.isValid(); ++y)
            for (int x = 0; x < image.width() && !ink.isValid(); ++x)
                if (qAlpha(image.pixel(x, y)) == 255)
                    ink = image.pixelColor(x, y);
        QCOMPARE(ink.name(), QStringLiteral("#ffffff"));
    }
};

int main(int argc, char** argv) {
    return runClientTests<TestAccountScreens>(argc, argv);
}

#include "tst_account_screens.moc"
