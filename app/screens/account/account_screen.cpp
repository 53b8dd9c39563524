#include "screens/account/account_screen.h"

#include "api/account.h"
#include "api/formatters.h"
#include "components/common/content_page.h"
#include "components/design/antet_pagina.h"
#include "components/design/click_through_labels.h"
#include "components/design/icon.h"
#include "components/design/section_title.h"
#include "components/design/switch.h"
#include "components/design/wrap_row.h"
#include "screens/account/account_actions.h"
#include "screens/account/account_row.h"
#include "screens/account/events_screen.h"
#include "screens/account/sessions_screen.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"

#include <QEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QColor kBrandBlue(0x0A, 0x56, 0xA3);

} // namespace

AccountScreen::AccountScreen(QWidget* parent)
    : QWidget(parent)
    , actions_(new AccountActions(this)) {
    setObjectName(QStringLiteral("accountScreen"));
    connect(actions_, &AccountActions::runningChanged, this, &AccountScreen::enableControls);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    AppScope::of(this, &AccountScreen::refresh);
    refresh();
}

void AccountScreen::refresh() {
    const AppState& state = AppScope::read(this);
    // Theme, tab and category changes leave the page as it is, the keyboard focus included.
    if (content_ && state.account && state.account->data() == shownAccount_)
        return;
    int scroll = 0;
    if (content_) {
        scroll = content_->verticalScrollBar()->value();
        content_->hide();
        content_->deleteLater();
        content_ = nullptr;
    }
    controls_.clear();
    if (!state.account)
        return;
    shownAccount_ = state.account->data();
    content_ = new ContentPage(this, 900, {16, 16, 16, 16}, true);
    content_->setObjectName(QStringLiteral("accountContent"));
    layout()->addWidget(content_);
    build(*state.account);
    content_->verticalScrollBar()->setValue(scroll);
}

void AccountScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange && chevron_)
        paintChevron();
    QWidget::changeEvent(event);
}

void AccountScreen::paintChevron() {
    chevron_->setPixmap(Icon::pixmap(QStringLiteral("chevron_right"), palette().color(QPalette::WindowText),
                                     24, devicePixelRatioF()));
}

void AccountScreen::build(const Account& account) {
    addHeader(account);
    if (!account.emailVerified()) {
        auto* resend = new QPushButton(QStringLiteral("Retrimite emailul de confirmare"), content_);
        resend->setObjectName(QStringLiteral("resendConfirmation"));
        resend->setProperty("variant", QStringLiteral("outlined"));
        connect(resend, &QPushButton::clicked, this, tap(&AccountActions::resendConfirmation));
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
    // It sits on the brand-blue header, whose words are white in either theme.
    edit->setIcon(Icon::icon(QStringLiteral("edit"), Qt::white, 24, devicePixelRatioF()));
    edit->setIconSize(QSize(24, 24));
    connect(edit, &QToolButton::clicked, this, tap(&AccountActions::changeName));
    addControl(edit);
    const QIcon person = Icon::icon(QStringLiteral("person"), Qt::black, 32, devicePixelRatioF());
    auto* header = new AntetPagina(account.displayName().value_or(QStringLiteral("Fără nume")), person,
                                   subtitle, kBrandBlue, edit, content_);
    header->setObjectName(QStringLiteral("accountHeader"));
    content_->addWidget(header);
}

void AccountScreen::addAdminCard(const Account& account) {
    chevron_ = new PlainLabel;
    paintChevron();
    auto* card =
        new AccountRow(QStringLiteral("admin_panel_settings"), QStringLiteral("Administrare"),
                       account.twoFactorTotp() ? QStringLiteral("Întrebări, capitole, categorii, useri")
                                               : QStringLiteral("Cere aplicația Authenticator activată"),
                       content_, chevron_);
    card->setProperty("card", true);
    addRow(card, QStringLiteral("adminCard"), tap(&AccountActions::openAdministration));
}

void AccountScreen::addSecurity(const Account& account) {
    content_->addWidget(new SectionTitle(QStringLiteral("Securitate"), content_));
    auto* password = new AccountRow(QStringLiteral("password"), QStringLiteral("Schimbă parola"),
                                    QStringLiteral("Celelalte sesiuni se închid."), content_);
    addRow(password, QStringLiteral("changePassword"), tap(&AccountActions::changePassword));
    auto* email = new AccountRow(
        QStringLiteral("alternate_email"), QStringLiteral("Schimbă emailul"),
        account.emailVerified()
            ? QStringLiteral("Confirmarea vine pe noua adresă.")
            : QStringLiteral(
                  "Emailul nu e confirmat: se schimbă pe loc și confirmarea pleacă pe noua adresă."),
        content_);
    addRow(email, QStringLiteral("changeEmail"), tap(&AccountActions::changeEmail));
}

void AccountScreen::addTwoFactor(const Account& account) {
    content_->addWidget(new SectionTitle(QStringLiteral("Verificarea în doi pași"), content_));
    // A switch shows the account's value; only a reloaded account changes it.
    const auto addSwitch = [this](const char* name, const QString& icon, const QString& title,
                                  const QString& subtitle, bool on, bool enabled,
                                  std::function<QCoro::Task<>(bool)> toggled) {
        auto* toggle = new Switch(title);
        toggle->setObjectName(QString::fromLatin1(name));
        toggle->setChecked(on);
        auto* row = new AccountRow(icon, title, subtitle, content_, toggle);
        connect(toggle, &Switch::clicked, this, [this, toggle, on, toggled](bool checked) {
            toggle->setChecked(on);
            actions_->start([toggled, checked] { return toggled(checked); });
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
              account.twoFactorEmail(), account.emailVerified(), [actions = actions_](bool on) {
                  return on ? actions->enableEmailCode() : actions->disableMethod(QStringLiteral("email"));
              });
    addSwitch("authenticator", QStringLiteral("qr_code_2"), QStringLiteral("Aplicație Authenticator"),
              account.isAdmin() ? QStringLiteral("Obligatorie pentru administratori.")
                                : QStringLiteral("Google / Microsoft Authenticator."),
              account.twoFactorTotp(), true, [actions = actions_](bool on) {
                  return on ? actions->setUpAuthenticator() : actions->disableMethod(QStringLiteral("totp"));
              });
    if (account.twoFactorEmail() || account.twoFactorTotp()) {
        auto* codes = new AccountRow(
            QStringLiteral("key"),
            QStringLiteral("Coduri de rezervă: ") +
                nr(account.backupCodesRemaining(), QStringLiteral("rămas"), QStringLiteral("rămase")),
            QStringLiteral("Generează altele (cele vechi nu mai merg)."), content_);
        addRow(codes, QStringLiteral("backupCodes"), tap(&AccountActions::newBackupCodes));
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
    addRow(exportRow, QStringLiteral("exportData"), tap(&AccountActions::exportData));
    // The theme keeps its error colour in the palette's BrightText.
    auto* remove =
        new AccountRow(QStringLiteral("delete"), QPalette::BrightText, QStringLiteral("Șterge contul"),
                       QStringLiteral("Datele personale se șterg."), content_);
    addRow(remove, QStringLiteral("deleteAccount"), tap(&AccountActions::deleteAccount));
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
    control->setEnabled(allowed && !actions_->running());
}

void AccountScreen::enableControls() {
    for (const auto& [control, allowed] : std::as_const(controls_))
        if (control)
            control->setEnabled(allowed && !actions_->running());
}

std::function<void()> AccountScreen::tap(QCoro::Task<> (AccountActions::*flow)()) {
    return [actions = actions_, flow] { actions->start([actions, flow] { return (actions->*flow)(); }); };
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
    const auto signOut = [actions = actions_](bool everywhere) {
        actions->start([actions, everywhere] { return actions->signOut(everywhere); });
    };
    connect(here, &QPushButton::clicked, this, [signOut] { signOut(false); });
    connect(everywhere, &QPushButton::clicked, this, [signOut] { signOut(true); });
    addControl(here);
    addControl(everywhere);
    content_->addWidget(buttons);
}
