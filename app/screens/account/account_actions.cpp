#include "screens/account/account_actions.h"

#include "api/account.h"
#include "api/account_requests.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "api/malformed_answer.h"
#include "components/common/dialogs.h"
#include "components/common/show_notice.h"
#include "screens/account/text_dialog.h"
#include "screens/account/totp_dialog.h"
#include "screens/admin/admin_screen.h"
#include "state/app_scope.h"
#include "ui/navigator.h"

#include <QJsonObject>

namespace {

const AskTextOptions hidden{.hint = {}, .initial = {}, .obscure = true};

QJsonValue passwordValue(const std::optional<QString>& password) {
    return password ? QJsonValue(*password) : QJsonValue(QJsonValue::Null);
}

// Awaits the step; its failure is shown on the screen instead of passed on.
template <class T> QCoro::Task<> showingFailure(QPointer<QWidget> screen, QCoro::Task<T> step) {
    try {
        co_await std::move(step);
    } catch (...) {
        showError(screen.data(), std::current_exception());
    }
}

// The request's answer, once the account is reloaded so that the page shows what it changed.
QCoro::Task<QJsonValue> reloadAfter(AppState& state, QCoro::Task<QJsonValue> request) {
    QJsonValue answer = co_await std::move(request);
    co_await state.loadAccount();
    co_return answer;
}

} // namespace

AccountActions::AccountActions(QWidget* screen)
    : QObject(screen)
    , screen_(screen) {}

AppState& AccountActions::state() const {
    return AppScope::read(screen_);
}

void AccountActions::start(std::function<QCoro::Task<>()> flow) {
    if (!running_)
        run(std::move(flow));
}

QCoro::Task<> AccountActions::run(std::function<QCoro::Task<>()> flow) {
    QPointer<AccountActions> self(this);
    setRunning(true);
    co_await showingFailure(screen_, flow());
    if (self)
        setRunning(false);
}

void AccountActions::setRunning(bool running) {
    running_ = running;
    Q_EMIT runningChanged(running);
}

QCoro::Task<> AccountActions::changeName() {
    QPointer<AccountActions> self(this);
    const Account account = *state().account;
    const AskTextOptions options{
        .hint = {}, .initial = account.displayName().value_or(QString()), .obscure = false};
    const auto name = co_await askText(screen_, QStringLiteral("Numele"), QStringLiteral("Nume"), options);
    if (!name || !self)
        co_return;
    const QJsonObject body{{QStringLiteral("displayName"), *name}};
    co_await reloadAfter(state(), state().api().patch(AccountRequests::kMe, body));
    if (self)
        showInfo(screen_, QStringLiteral("Numele a fost schimbat."));
}

QCoro::Task<> AccountActions::resendConfirmation() {
    QPointer<AccountActions> self(this);
    co_await reloadAfter(state(), state().api().post(AccountRequests::kResendConfirmation));
    if (self)
        showInfo(screen_, QStringLiteral("Am trimis din nou emailul de confirmare."));
}

QCoro::Task<> AccountActions::changeEmail() {
    QPointer<AccountActions> self(this);
    const Account account = *state().account;
    const AskTextOptions options{.hint = {},
                                 .initial = account.emailVerified() ? QString()
                                                                    : account.email().value_or(QString()),
                                 .obscure = false};
    const auto email =
        co_await askText(screen_, QStringLiteral("Emailul nou"), QStringLiteral("Email"), options);
    if (!email || email->trimmed().isEmpty() || !self)
        co_return;
    std::optional<QString> password;
    if (account.hasPassword()) {
        password =
            co_await askText(screen_, QStringLiteral("Parola actuală"), QStringLiteral("Parola"), hidden);
        if (!password || !self)
            co_return;
    }
    const QJsonObject body = AccountRequests::changeEmailBody(email->trimmed(), passwordValue(password));
    const QJsonValue answer =
        co_await reloadAfter(state(), state().api().post(AccountRequests::kChangeEmail, body));
    if (!self)
        co_return;
    if (const auto message = readTextOrNone(answer.toObject().value(QStringLiteral("message"))))
        showInfo(screen_, *message);
}

QCoro::Task<> AccountActions::changePassword() {
    QPointer<AccountActions> self(this);
    const Account account = *state().account;
    QString oldPassword;
    if (account.hasPassword()) {
        const auto typed =
            co_await askText(screen_, QStringLiteral("Parola veche"), QStringLiteral("Parola veche"), hidden);
        if (!typed || !self)
            co_return;
        oldPassword = *typed;
    }
    const auto newPassword = co_await askText(screen_, QStringLiteral("Parola nouă"),
                                              QStringLiteral("Cel puțin 10 caractere"), hidden);
    if (!newPassword || !self)
        co_return;
    const QJsonObject body{{QStringLiteral("oldPassword"), oldPassword},
                           {QStringLiteral("newPassword"), *newPassword}};
    co_await state().api().post(AccountRequests::kChangePassword, body);
    if (self)
        showInfo(screen_, QStringLiteral("Parola a fost schimbată."));
}

QCoro::Task<> AccountActions::exportData() {
    QPointer<AccountActions> self(this);
    const QJsonValue data = co_await state().api().get(AccountRequests::kExport);
    if (!self)
        co_return;
    const TextDialog::Options options{.title = QStringLiteral("Datele mele (JSON)"),
                                      .intro = {},
                                      .text = indentJson(data),
                                      .fontSize = 12,
                                      .area = QSize(520, 360),
                                      .copiedNotice = QStringLiteral("Datele au fost copiate."),
                                      .closeLabel = QStringLiteral("Închide"),
                                      .dismissible = true,
                                      .saveName = QStringLiteral("velmora-datele-mele.json")};
    co_await runModal(new TextDialog(screen_->window(), options));
}

QCoro::Task<> AccountActions::deleteAccount() {
    QPointer<AccountActions> self(this);
    const Account account = *state().account;
    const bool confirmed = co_await confirm(
        screen_, QStringLiteral("Ștergi contul?"),
        QStringLiteral("Nu se poate anula. Progresul și testele tale se șterg."), QStringLiteral("Șterge"));
    if (!confirmed || !self)
        co_return;
    QString password;
    if (account.hasPassword()) {
        const auto typed =
            co_await askText(screen_, QStringLiteral("Parola"), QStringLiteral("Parola"), hidden);
        if (!typed || !self)
            co_return;
        password = *typed;
    }
    AppState& app = state();
    const QJsonObject body{{QStringLiteral("password"), password}, {QStringLiteral("confirm"), true}};
    co_await app.api().post(AccountRequests::kDelete, body);
    // The account is gone: sign out even when the page has closed meanwhile.
    co_await app.logout();
}

QCoro::Task<> AccountActions::openAdministration() {
    Navigator* navigator = Navigator::of(screen_);
    co_await navigator->push(new AdminScreen(navigator));
}

QCoro::Task<std::optional<AccountActions::Confirmation>> AccountActions::confirmationStep() {
    QPointer<AccountActions> self(this);
    const Account account = *state().account;
    Confirmation result{QJsonValue(QJsonValue::Null), {}};
    if (account.hasPassword()) {
        const auto password =
            co_await askText(screen_, QStringLiteral("Parola"), QStringLiteral("Parola"), hidden);
        if (!password || !self)
            co_return std::nullopt;
        result.password = *password;
    }
    if (account.twoFactorEmail()) {
        const bool byEmail = co_await confirm(
            screen_, QStringLiteral("Cod de confirmare"),
            QStringLiteral("Primești un cod pe email, sau folosești Authenticator / un cod de rezervă?"),
            QStringLiteral("Trimite pe email"), QStringLiteral("Am alt cod"));
        if (!self)
            co_return std::nullopt;
        if (byEmail) {
            // The user may still have another code: the step goes on.
            co_await showingFailure(screen_, state().api().post(AccountRequests::kConfirmationCode));
            if (!self)
                co_return std::nullopt;
        }
    }
    const auto code = co_await askText(screen_, QStringLiteral("Cod"),
                                       QStringLiteral("Authenticator, email sau cod de rezervă"));
    if (!code || !self)
        co_return std::nullopt;
    result.code = code->trimmed();
    co_return result;
}

QCoro::Task<> AccountActions::enableEmailCode() {
    QPointer<AccountActions> self(this);
    Api& api = state().api();
    co_await api.post(AccountRequests::kEnableEmailCode, QJsonObject{});
    if (!self)
        co_return;
    const AskTextOptions options{
        .hint = QStringLiteral("Ți-am trimis un cod pe email."), .initial = {}, .obscure = false};
    const auto code = co_await askText(screen_, QStringLiteral("Codul de pe email"),
                                       QStringLiteral("Cod de 6 cifre"), options);
    if (!code || !self)
        co_return;
    const QJsonObject body{{QStringLiteral("code"), code->trimmed()}};
    const QJsonValue answer =
        co_await reloadAfter(state(), api.post(AccountRequests::kEnableEmailCode, body));
    if (!self)
        co_return;
    const QJsonValue codes = answer.toObject().value(QStringLiteral("backupCodes"));
    if (codes.isArray())
        co_await showBackupCodes(readTextsOrNone(codes).value_or(QStringList()));
}

QCoro::Task<> AccountActions::setUpAuthenticator() {
    QPointer<AccountActions> self(this);
    // The service asks for the password before it hands out a new key.
    QJsonValue password(QJsonValue::Null);
    if (state().account->hasPassword()) {
        const auto typed =
            co_await askText(screen_, QStringLiteral("Parola"), QStringLiteral("Parola"), hidden);
        if (!typed || !self)
            co_return;
        password = *typed;
    }
    Api& api = state().api();
    const QJsonObject body{{QStringLiteral("password"), password}};
    const QJsonObject setup = requireObject(co_await api.post(AccountRequests::kAuthenticatorSetup, body));
    if (!self)
        co_return;
    // The dialog sends the code itself and stays open, with the same key, until the service takes one.
    QPointer<TotpDialog> dialog =
        new TotpDialog(screen_->window(), setup.value(QStringLiteral("otpauthUri")).toString(),
                       setup.value(QStringLiteral("secret")).toString(), [&api](const QString& code) {
                           return api.post(AccountRequests::kAuthenticatorConfirm,
                                           QJsonObject{{QStringLiteral("code"), code}});
                       });
    const int result = co_await runModal(dialog);
    if (result != QDialog::Accepted || !dialog || !self)
        co_return;
    const QJsonValue answer = dialog->answer();
    co_await state().loadAccount();
    if (!self)
        co_return;
    const QStringList codes =
        readTextsOrNone(answer.toObject().value(QStringLiteral("backupCodes"))).value_or(QStringList());
    if (codes.isEmpty())
        showInfo(screen_, QStringLiteral("Authenticator e activat. Codurile de rezervă rămân aceleași."));
    else
        co_await showBackupCodes(codes);
}

QCoro::Task<> AccountActions::disableMethod(QString method) {
    QPointer<AccountActions> self(this);
    const auto confirmation = co_await confirmationStep();
    if (!confirmation || !self)
        co_return;
    const QJsonObject body{{QStringLiteral("password"), confirmation->password},
                           {QStringLiteral("method"), method},
                           {QStringLiteral("code"), confirmation->code}};
    co_await reloadAfter(state(), state().api().post(AccountRequests::kDisableMethod, body));
    if (self)
        showInfo(screen_, QStringLiteral("Dezactivat."));
}

QCoro::Task<> AccountActions::newBackupCodes() {
    QPointer<AccountActions> self(this);
    const auto confirmation = co_await confirmationStep();
    if (!confirmation || !self)
        co_return;
    const QJsonObject body{{QStringLiteral("password"), confirmation->password},
                           {QStringLiteral("code"), confirmation->code}};
    const QJsonValue answer =
        co_await reloadAfter(state(), state().api().post(AccountRequests::kBackupCodes, body));
    if (!self)
        co_return;
    // The codes are the point of this request: an answer without them must not look like success.
    const QString key = QStringLiteral("backupCodes");
    const auto codes = readTextsOrNone(answer.toObject().value(key));
    if (!codes)
        throw MalformedAnswer(key);
    co_await showBackupCodes(*codes);
}

QCoro::Task<> AccountActions::signOut(bool everywhere) {
    co_await state().logout(everywhere);
}

QCoro::Task<> AccountActions::showBackupCodes(QStringList codes) {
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
    co_await runModal(new TextDialog(screen_->window(), options));
}
