#include "screens/account/account_screen.h"

#include "api/account.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "api/malformed_answer.h"
#include "components/common/content_page.h"
#include "components/common/dialogs.h"
#include "components/common/show_notice.h"
#include "components/design/antet_pagina.h"
#include "components/design/click_through_labels.h"
#include "components/design/icon.h"
#include "components/design/section_title.h"
#include "components/design/wrap_row.h"
#include "screens/account/account_row.h"
#include "screens/account/events_screen.h"
#include "screens/account/sessions_screen.h"
#include "screens/account/text_dialog.h"
#include "screens/account/totp_dialog.h"
#include "screens/home_shell/activity_placeholder.h"
#include "state/app_scope.h"
#include "ui/navigator.h"

#include <QCheckBox>
#include <QCoro/QCoroSignal>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kBrandBlue(0x0A, 0x56, 0xA3);

const AskTextOptions hidden{.hint = {}, .initial = {}, .obscure = true};

QJsonValue passwordValue(const std::optional<QString>& password) {
    return password ? QJsonValue(*password) : QJsonValue(QJsonValue::Null);
}

// Opens the dialog modal and waits until it closes; the dialog goes once closed.
template <class D> QCoro::Task<int> runDialog(QPointer<D> dialog) {
    dialog->setModal(true);
    dialog->show();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (dialog)
        dialog->deleteLater();
    co_return result;
}

} // namespace

AccountScreen::AccountScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("accountScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AppScope::of(this, &AccountScreen::refresh);
    refresh();
}

void AccountScreen::refresh() {
    int scroll = 0;
    if (content_) {
        scroll = content_->verticalScrollBar()->value();
        content_->hide();
        content_->deleteLater();
        content_ = nullptr;
    }
    controls_.clear();
    const AppState& state = AppScope::read(this);
    if (!state.account)
        return;
    content_ = new ContentPage(this, 900, {16, 16, 16, 16}, true);
    content_->setObjectName(QStringLiteral("accountContent"));
    layout()->addWidget(content_);
    build(*state.account);
    content_->verticalScrollBar()->setValue(scroll);
}

void AccountScreen::build(const Account& account) {
    addHeader(account);
    if (!account.emailVerified()) {
        auto* resend = new QPushButton(QStringLiteral("Retrimite emailul de confirmare"), content_);
        resend->setObjectName(QStringLiteral("resendConfirmation"));
        resend->setProperty("variant", QStringLiteral("outlined"));
        connect(resend, &QPushButton::clicked, this, tap(&AccountScreen::resendConfirmation));
        addControl(resend);
        content_->addWidget(resend, 0, Qt::AlignLeft);
    }
    if (account.isAdmin())
        addAdminCard(account);
    addSecurity(account);
    addTwoFactor(account);
    addDevices();
    addMyData();
    addSignOut();
    content_->column()->addStretch();
}

void AccountScreen::addHeader(const Account& account) {
    QString subtitle = account.email().value_or(QString());
    if (!account.emailVerified())
        subtitle += QStringLiteral(" (neconfirmat)");
    if (account.isAdmin())
        subtitle += QStringLiteral(" · administrator");
    auto* edit = new QToolButton;
    edit->setObjectName(QStringLiteral("changeName"));
    edit->setToolTip(QStringLiteral("Schimbă numele"));
    edit->setAccessibleName(edit->toolTip());
    edit->setCursor(Qt::PointingHandCursor);
    Icon::apply(edit, accountIcon(QStringLiteral("edit")), QPalette::ButtonText, 24);
    connect(edit, &QToolButton::clicked, this, tap(&AccountScreen::changeName));
    addControl(edit);
    const QIcon person = Icon::icon(QStringLiteral("person"), Qt::black, 32, devicePixelRatioF());
    auto* header = new AntetPagina(account.displayName().value_or(QStringLiteral("Fără nume")), person,
                                   subtitle, kBrandBlue, edit, content_);
    header->setObjectName(QStringLiteral("accountHeader"));
    content_->addWidget(header);
}

void AccountScreen::addAdminCard(const Account& account) {
    auto* chevron = new QLabel;
    chevron->setPixmap(Icon::pixmap(accountIcon(QStringLiteral("chevron_right")),
                                    palette().color(QPalette::WindowText), 24, devicePixelRatioF()));
    auto* card =
        new AccountRow(QStringLiteral("admin_panel_settings"), QStringLiteral("Administrare"),
                       account.twoFactorTotp() ? QStringLiteral("Întrebări, capitole, categorii, useri")
                                               : QStringLiteral("Cere aplicația Authenticator activată"),
                       content_, chevron);
    card->setProperty("card", true);
    addRow(card, QStringLiteral("adminCard"), tap(&AccountScreen::openAdministration));
}

void AccountScreen::addSecurity(const Account& account) {
    content_->addWidget(new SectionTitle(QStringLiteral("Securitate"), content_));
    auto* password = new AccountRow(QStringLiteral("password"), QStringLiteral("Schimbă parola"),
                                    QStringLiteral("Celelalte sesiuni se închid."), content_);
    addRow(password, QStringLiteral("changePassword"), tap(&AccountScreen::changePassword));
    auto* email = new AccountRow(
        QStringLiteral("alternate_email"), QStringLiteral("Schimbă emailul"),
        account.emailVerified()
            ? QStringLiteral("Confirmarea vine pe noua adresă.")
            : QStringLiteral(
                  "Emailul nu e confirmat: se schimbă pe loc și confirmarea pleacă pe noua adresă."),
        content_);
    addRow(email, QStringLiteral("changeEmail"), tap(&AccountScreen::changeEmail));
}

void AccountScreen::addTwoFactor(const Account& account) {
    content_->addWidget(new SectionTitle(QStringLiteral("Verificarea în doi pași"), content_));
    // A switch shows the account's value; only a reloaded account changes it.
    const auto addSwitch = [this](const char* name, const QString& icon, const QString& title,
                                  const QString& subtitle, bool on, bool enabled,
                                  std::function<QCoro::Task<>(bool)> toggled) {
        auto* toggle = new QCheckBox;
        toggle->setObjectName(QString::fromLatin1(name));
        toggle->setAccessibleName(title);
        toggle->setChecked(on);
        auto* row = new AccountRow(icon, title, subtitle, content_, toggle);
        connect(toggle, &QCheckBox::clicked, this, [this, toggle, on, toggled](bool checked) {
            toggle->setChecked(on);
            startFlow([toggled, checked] { return toggled(checked); });
        });
        addRow(
            row, QString::fromLatin1(name) + QStringLiteral("Row"),
            [toggle] {
                if (toggle->isEnabled())
                    toggle->click();
            },
            enabled);
        addControl(toggle, enabled);
    };
    addSwitch("emailCode", QStringLiteral("mail_lock"), QStringLiteral("Cod pe email"),
              account.emailVerified() ? QStringLiteral("La login primești un cod de 6 cifre pe email.")
                                      : QStringLiteral("Confirmă întâi emailul."),
              account.twoFactorEmail(), account.emailVerified(),
              [this](bool on) { return on ? enableEmailCode() : disableMethod(QStringLiteral("email")); });
    addSwitch("authenticator", QStringLiteral("qr_code_2"), QStringLiteral("Aplicație Authenticator"),
              account.isAdmin() ? QStringLiteral("Obligatorie pentru administratori.")
                                : QStringLiteral("Google / Microsoft Authenticator."),
              account.twoFactorTotp(), true,
              [this](bool on) { return on ? setUpAuthenticator() : disableMethod(QStringLiteral("totp")); });
    if (account.twoFactorEmail() || account.twoFactorTotp()) {
        auto* codes = new AccountRow(
            QStringLiteral("key"),
            QStringLiteral("Coduri de rezervă: ") +
                nr(account.backupCodesRemaining(), QStringLiteral("rămas"), QStringLiteral("rămase")),
            QStringLiteral("Generează altele (cele vechi nu mai merg)."), content_);
        addRow(codes, QStringLiteral("backupCodes"), tap(&AccountScreen::newBackupCodes));
    }
}

void AccountScreen::addDevices() {
    content_->addWidget(new SectionTitle(QStringLiteral("Dispozitive și jurnal"), content_));
    auto* sessions =
        new AccountRow(QStringLiteral("devices"), QStringLiteral("Sesiuni active"), {}, content_);
    addRow(sessions, QStringLiteral("sessions"), [this] {
        Navigator* navigator = Navigator::of(this);
        navigator->push(new SessionsScreen(navigator));
    });
    auto* events =
        new AccountRow(QStringLiteral("history"), QStringLiteral("Jurnal de securitate"), {}, content_);
    addRow(events, QStringLiteral("events"), [this] {
        Navigator* navigator = Navigator::of(this);
        navigator->push(new EventsScreen(navigator));
    });
}

void AccountScreen::addMyData() {
    content_->addWidget(new SectionTitle(QStringLiteral("Datele mele"), content_));
    auto* exportRow =
        new AccountRow(QStringLiteral("download"), QStringLiteral("Exportă datele (GDPR)"), {}, content_);
    addRow(exportRow, QStringLiteral("exportData"), tap(&AccountScreen::exportData));
    // The theme keeps its error colour in the palette's BrightText.
    const QColor error = palette().color(QPalette::BrightText);
    auto* remove = new AccountRow(
        Icon::pixmap(accountIcon(QStringLiteral("delete")), error, 24, devicePixelRatioF()),
        QStringLiteral("Șterge contul"), QStringLiteral("Datele personale se șterg."), content_);
    addRow(remove, QStringLiteral("deleteAccount"), tap(&AccountScreen::deleteAccount));
}

void AccountScreen::addRow(AccountRow* row, const QString& name, const std::function<void()>& onTap,
                           bool allowed) {
    row->setObjectName(name);
    passLabelClicksTo(row);
    connect(row, &AccountRow::activated, this, onTap);
    addControl(row, allowed);
    content_->addWidget(row);
}

void AccountScreen::addControl(QWidget* control, bool allowed) {
    controls_.append({control, allowed});
    control->setEnabled(allowed && !busy_);
}

void AccountScreen::setBusy(bool busy) {
    busy_ = busy;
    for (const auto& [control, allowed] : std::as_const(controls_))
        if (control)
            control->setEnabled(allowed && !busy_);
}

std::function<void()> AccountScreen::tap(QCoro::Task<> (AccountScreen::*flow)()) {
    return [this, flow] { startFlow([this, flow] { return (this->*flow)(); }); };
}

void AccountScreen::startFlow(std::function<QCoro::Task<>()> flow) {
    if (!busy_)
        runFlow(std::move(flow));
}

QCoro::Task<> AccountScreen::runFlow(std::function<QCoro::Task<>()> flow) {
    QPointer<AccountScreen> self(this);
    setBusy(true);
    try {
        co_await flow();
    } catch (...) {
        showError(self.data(), std::current_exception());
    }
    if (self)
        setBusy(false);
}

void AccountScreen::addSignOut() {
    content_->addSpacing(16);
    // Side by side while both fit, one under the other in a narrow window.
    auto* buttons = new WrapRow(content_);
    auto* here = new QPushButton(QStringLiteral("Ieșire"), buttons);
    here->setObjectName(QStringLiteral("signOut"));
    Icon::apply(here, QStringLiteral("logout"), QPalette::ButtonText, 18);
    auto* everywhere = new QPushButton(QStringLiteral("Ieșire de pe toate dispozitivele"), buttons);
    everywhere->setObjectName(QStringLiteral("signOutEverywhere"));
    everywhere->setProperty("variant", QStringLiteral("outlined"));
    buttons->addWidget(here);
    buttons->addWidget(everywhere);
    AppState& state = AppScope::read(this);
    const auto signOut = [this, &state](bool all) { startFlow([&state, all] { return state.logout(all); }); };
    connect(here, &QPushButton::clicked, this, [signOut] { signOut(false); });
    connect(everywhere, &QPushButton::clicked, this, [signOut] { signOut(true); });
    addControl(here);
    addControl(everywhere);
    content_->addWidget(buttons);
}

QCoro::Task<std::optional<QJsonValue>>
AccountScreen::requestAndReload(std::function<QCoro::Task<QJsonValue>()> request) {
    QPointer<AccountScreen> self(this);
    AppState& state = AppScope::read(this);
    try {
        QJsonValue answer = co_await request();
        co_await state.loadAccount();
        co_return answer;
    } catch (...) {
        showError(self.data(), std::current_exception());
    }
    co_return std::nullopt;
}

QCoro::Task<> AccountScreen::accountAction(std::function<QCoro::Task<QJsonValue>()> request,
                                           QString message) {
    QPointer<AccountScreen> self(this);
    const auto answer = co_await requestAndReload(std::move(request));
    if (answer && self && !message.isEmpty())
        showInfo(self, message);
}

QCoro::Task<> AccountScreen::changeName() {
    QPointer<AccountScreen> self(this);
    const Account account = *AppScope::read(this).account;
    const AskTextOptions options{
        .hint = {}, .initial = account.displayName().value_or(QString()), .obscure = false};
    const auto name = co_await askText(this, QStringLiteral("Numele"), QStringLiteral("Nume"), options);
    if (!name || !self)
        co_return;
    Api& api = AppScope::read(this).api();
    const QJsonObject body{{QStringLiteral("displayName"), *name}};
    const auto request = [&api, body] { return api.patch(QStringLiteral("/api/auth/me"), body); };
    co_await accountAction(request, QStringLiteral("Numele a fost schimbat."));
}

QCoro::Task<> AccountScreen::resendConfirmation() {
    Api& api = AppScope::read(this).api();
    const auto request = [&api] { return api.post(QStringLiteral("/api/auth/verify-email/resend")); };
    co_await accountAction(request, QStringLiteral("Am trimis din nou emailul de confirmare."));
}

QCoro::Task<> AccountScreen::changeEmail() {
    QPointer<AccountScreen> self(this);
    const Account account = *AppScope::read(this).account;
    const AskTextOptions options{.hint = {},
                                 .initial = account.emailVerified() ? QString()
                                                                    : account.email().value_or(QString()),
                                 .obscure = false};
    const auto email =
        co_await askText(this, QStringLiteral("Emailul nou"), QStringLiteral("Email"), options);
    if (!email || email->trimmed().isEmpty() || !self)
        co_return;
    std::optional<QString> password;
    if (account.hasPassword()) {
        password = co_await askText(this, QStringLiteral("Parola actuală"), QStringLiteral("Parola"), hidden);
        if (!password || !self)
            co_return;
    }
    Api& api = AppScope::read(this).api();
    const QJsonObject body{{QStringLiteral("newEmail"), email->trimmed()},
                           {QStringLiteral("password"), passwordValue(password)}};
    const auto request = [&api, body] { return api.post(QStringLiteral("/api/auth/change-email"), body); };
    const auto answer = co_await requestAndReload(request);
    if (!answer || !self)
        co_return;
    if (const auto message = readTextOrNone(answer->toObject().value(QStringLiteral("message"))))
        showInfo(self, *message);
}

QCoro::Task<> AccountScreen::changePassword() {
    QPointer<AccountScreen> self(this);
    const Account account = *AppScope::read(this).account;
    QString oldPassword;
    if (account.hasPassword()) {
        const auto typed =
            co_await askText(this, QStringLiteral("Parola veche"), QStringLiteral("Parola veche"), hidden);
        if (!typed || !self)
            co_return;
        oldPassword = *typed;
    }
    const auto newPassword = co_await askText(this, QStringLiteral("Parola nouă"),
                                              QStringLiteral("Cel puțin 10 caractere"), hidden);
    if (!newPassword || !self)
        co_return;
    const QJsonObject body{{QStringLiteral("oldPassword"), oldPassword},
                           {QStringLiteral("newPassword"), *newPassword}};
    try {
        co_await AppScope::read(this).api().post(QStringLiteral("/api/auth/change-password"), body);
    } catch (...) {
        showError(self.data(), std::current_exception());
        co_return;
    }
    if (self)
        showInfo(self, QStringLiteral("Parola a fost schimbată."));
}

QCoro::Task<> AccountScreen::exportData() {
    QPointer<AccountScreen> self(this);
    QJsonValue data;
    try {
        data = co_await AppScope::read(this).api().get(QStringLiteral("/api/auth/account/export"));
    } catch (...) {
        showError(self.data(), std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    // QJsonDocument indents by four spaces; the export is shown with two per level.
    QJsonDocument document = data.isArray() ? QJsonDocument(data.toArray()) : QJsonDocument(data.toObject());
    QString text = QString::fromUtf8(document.toJson(QJsonDocument::Indented)).trimmed();
    if (!data.isArray() && !data.isObject())
        text = QString::fromUtf8(QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact))
                   .mid(1)
                   .chopped(1);
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        qsizetype spaces = 0;
        while (spaces < line.size() && line.at(spaces) == QLatin1Char(' '))
            ++spaces;
        line.remove(0, spaces / 2);
    }
    const TextDialog::Options options{.title = QStringLiteral("Datele mele (JSON)"),
                                      .intro = {},
                                      .text = lines.join(QLatin1Char('\n')),
                                      .fontSize = 12,
                                      .area = QSize(520, 360),
                                      .copiedNotice = QStringLiteral("Datele au fost copiate."),
                                      .closeLabel = QStringLiteral("Închide")};
    co_await runDialog(QPointer<TextDialog>(new TextDialog(window(), options)));
}

QCoro::Task<> AccountScreen::deleteAccount() {
    QPointer<AccountScreen> self(this);
    const Account account = *AppScope::read(this).account;
    const bool confirmed = co_await confirm(
        this, QStringLiteral("Ștergi contul?"),
        QStringLiteral("Nu se poate anula. Progresul și testele tale se șterg."), QStringLiteral("Șterge"));
    if (!confirmed || !self)
        co_return;
    QString password;
    if (account.hasPassword()) {
        const auto typed = co_await askText(this, QStringLiteral("Parola"), QStringLiteral("Parola"), hidden);
        if (!typed || !self)
            co_return;
        password = *typed;
    }
    AppState& state = AppScope::read(this);
    const QJsonObject body{{QStringLiteral("password"), password}, {QStringLiteral("confirm"), true}};
    try {
        co_await state.api().post(QStringLiteral("/api/auth/account/delete"), body);
    } catch (...) {
        showError(self.data(), std::current_exception());
        co_return;
    }
    try {
        co_await state.logout();
    } catch (...) {
        showError(self.data(), std::current_exception());
    }
}

QCoro::Task<> AccountScreen::openAdministration() {
    Navigator* navigator = Navigator::of(this);
    // The administration hub takes this place once it exists.
    co_await navigator->push(new ActivityPlaceholder(QStringLiteral("Administrare"), navigator));
}

QCoro::Task<std::optional<AccountScreen::Confirmation>> AccountScreen::confirmationStep() {
    QPointer<AccountScreen> self(this);
    const Account account = *AppScope::read(this).account;
    Confirmation result{QJsonValue(QJsonValue::Null), {}};
    if (account.hasPassword()) {
        const auto password =
            co_await askText(this, QStringLiteral("Parola"), QStringLiteral("Parola"), hidden);
        if (!password || !self)
            co_return std::nullopt;
        result.password = *password;
    }
    if (account.twoFactorEmail()) {
        const bool byEmail = co_await confirm(
            this, QStringLiteral("Cod de confirmare"),
            QStringLiteral("Primești un cod pe email, sau folosești Authenticator / un cod de rezervă?"),
            QStringLiteral("Trimite pe email"), QStringLiteral("Am alt cod"));
        if (!self)
            co_return std::nullopt;
        if (byEmail) {
            try {
                co_await AppScope::read(this).api().post(QStringLiteral("/api/auth/2fa/code"));
            } catch (...) {
                // The user may still have another code: the step goes on.
                showError(self.data(), std::current_exception());
            }
            if (!self)
                co_return std::nullopt;
        }
    }
    const auto code = co_await askText(this, QStringLiteral("Cod"),
                                       QStringLiteral("Authenticator, email sau cod de rezervă"));
    if (!code || !self)
        co_return std::nullopt;
    result.code = code->trimmed();
    co_return result;
}

QCoro::Task<> AccountScreen::enableEmailCode() {
    QPointer<AccountScreen> self(this);
    Api& api = AppScope::read(this).api();
    try {
        co_await api.post(QStringLiteral("/api/auth/2fa/email/enable"), QJsonObject{});
    } catch (...) {
        showError(self.data(), std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    const AskTextOptions options{
        .hint = QStringLiteral("Ți-am trimis un cod pe email."), .initial = {}, .obscure = false};
    const auto code = co_await askText(this, QStringLiteral("Codul de pe email"),
                                       QStringLiteral("Cod de 6 cifre"), options);
    if (!code || !self)
        co_return;
    const QJsonObject body{{QStringLiteral("code"), code->trimmed()}};
    const auto request = [&api, body] {
        return api.post(QStringLiteral("/api/auth/2fa/email/enable"), body);
    };
    const auto answer = co_await requestAndReload(request);
    if (!answer || !self)
        co_return;
    const QJsonValue codes = answer->toObject().value(QStringLiteral("backupCodes"));
    if (codes.isArray())
        co_await showBackupCodes(readTextsOrNone(codes).value_or(QStringList()));
}

QCoro::Task<> AccountScreen::setUpAuthenticator() {
    QPointer<AccountScreen> self(this);
    Api& api = AppScope::read(this).api();
    QJsonObject setup;
    try {
        setup = requireObject(co_await api.post(QStringLiteral("/api/auth/2fa/totp/setup")));
    } catch (...) {
        showError(self.data(), std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    QPointer<TotpDialog> dialog =
        new TotpDialog(window(), setup.value(QStringLiteral("otpauthUri")).toString(),
                       setup.value(QStringLiteral("secret")).toString());
    dialog->setModal(true);
    dialog->show();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    if (!dialog)
        co_return;
    dialog->deleteLater();
    if (result != QDialog::Accepted || !self)
        co_return;
    const QJsonObject body{{QStringLiteral("code"), dialog->code().trimmed()}};
    const auto request = [&api, body] {
        return api.post(QStringLiteral("/api/auth/2fa/totp/confirm"), body);
    };
    const auto answer = co_await requestAndReload(request);
    if (!answer || !self)
        co_return;
    const QStringList codes =
        readTextsOrNone(answer->toObject().value(QStringLiteral("backupCodes"))).value_or(QStringList());
    if (codes.isEmpty())
        showInfo(self, QStringLiteral("Authenticator e activat. Codurile de rezervă rămân aceleași."));
    else
        co_await showBackupCodes(codes);
}

QCoro::Task<> AccountScreen::disableMethod(QString method) {
    QPointer<AccountScreen> self(this);
    const auto confirmation = co_await confirmationStep();
    if (!confirmation || !self)
        co_return;
    Api& api = AppScope::read(this).api();
    const QJsonObject body{{QStringLiteral("password"), confirmation->password},
                           {QStringLiteral("method"), method},
                           {QStringLiteral("code"), confirmation->code}};
    const auto request = [&api, body] { return api.post(QStringLiteral("/api/auth/2fa/disable"), body); };
    const auto answer = co_await requestAndReload(request);
    if (answer && self)
        showInfo(self, QStringLiteral("Dezactivat."));
}

QCoro::Task<> AccountScreen::newBackupCodes() {
    QPointer<AccountScreen> self(this);
    const auto confirmation = co_await confirmationStep();
    if (!confirmation || !self)
        co_return;
    Api& api = AppScope::read(this).api();
    const QJsonObject body{{QStringLiteral("password"), confirmation->password},
                           {QStringLiteral("code"), confirmation->code}};
    const auto request = [&api, body] {
        return api.post(QStringLiteral("/api/auth/2fa/backup-codes"), body);
    };
    const auto answer = co_await requestAndReload(request);
    if (!answer || !self)
        co_return;
    // The codes are the point of this request: an answer without them must not look like success.
    const QString key = QStringLiteral("backupCodes");
    const auto codes = readTextsOrNone(answer->toObject().value(key));
    if (!codes) {
        showError(self, MalformedAnswer(key));
        co_return;
    }
    co_await showBackupCodes(*codes);
}

QCoro::Task<> AccountScreen::showBackupCodes(QStringList codes) {
    const TextDialog::Options options{.title = QStringLiteral("Coduri de rezervă"),
                                      .intro =
                                          QStringLiteral("Păstrează-le într-un loc sigur. Fiecare merge o "
                                                         "singură dată, dacă nu ai telefonul la tine."),
                                      .text = codes.join(QLatin1Char('\n')),
                                      .fontSize = 16,
                                      .area = {},
                                      .copiedNotice = QStringLiteral("Codurile au fost copiate."),
                                      .closeLabel = QStringLiteral("Le-am salvat"),
                                      .dismissible = false};
    co_await runDialog(QPointer<TextDialog>(new TextDialog(window(), options)));
}
