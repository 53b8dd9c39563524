#include "screens/auth/confirm_email_screen.h"

#include "api/account_requests.h"
#include "components/common/content_page.h"
#include "components/common/dialogs.h"
#include "components/common/show_notice.h"
#include "components/design/buton_tema.h"
#include "components/design/icon.h"
#include "components/top_actions/top_actions.h"
#include "components/top_actions/top_bar.h"
#include "state/app_scope.h"
#include "ui/plain_label.h"

#include <QEvent>
#include <QGuiApplication>
#include <QJsonObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString accountEmail(const AppState& state) {
    return state.account ? state.account->email().value_or(QString()) : QString();
}

QPushButton* actionButton(const QString& objectName, const QString& text, const QString& variant,
                          const QString& icon, QPalette::ColorRole iconRole, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    if (!variant.isEmpty())
        b->setProperty("variant", variant);
    b->setCursor(Qt::PointingHandCursor);
    Icon::apply(b, icon, iconRole, 20);
    return b;
}

// The recheck in the background: its failures are not the user's concern.
QCoro::Task<> recheckQuietly(AppState& state) {
    try {
        co_await state.loadAccount();
    } catch (...) {
    }
}

} // namespace

ConfirmEmailScreen::ConfirmEmailScreen(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("confirmEmailScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TopBar(QStringLiteral("Confirmă adresa de email"), this);
    bar->addAction(new ButonTema(bar));
    logout_ = new QToolButton(bar);
    logout_->setObjectName(QStringLiteral("logout"));
    logout_->setToolTip(QStringLiteral("Ieșire din cont"));
    logout_->setAccessibleName(logout_->toolTip());
    logout_->setCursor(Qt::PointingHandCursor);
    Icon::apply(logout_, QStringLiteral("logout"), QPalette::WindowText);
    connect(logout_, &QToolButton::clicked, this, [this] { confirmSignOut(this); });
    bar->addAction(logout_);
    layout->addWidget(bar);

    auto* page = new ContentPage(this, 760, QMargins(16, 16, 16, 16), true);
    layout->addWidget(page, 1);
    page->addSpacing(24);
    letter_ = new PlainLabel(page);
    letter_->setObjectName(QStringLiteral("letterIcon"));
    page->addWidget(letter_);
    page->addSpacing(16);
    auto* title = new PlainLabel(QStringLiteral("Confirmă adresa de email ca să intri în aplicație."), page);
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    title->setWordWrap(true);
    page->addWidget(title);
    page->addSpacing(12);
    sentTo_ = new PlainLabel(page);
    sentTo_->setObjectName(QStringLiteral("sentTo"));
    sentTo_->setTextFormat(Qt::RichText);
    sentTo_->setWordWrap(true);
    sentTo_->setProperty("textStyle", QStringLiteral("bodyLarge"));
    page->addWidget(sentTo_);
    page->addSpacing(8);
    auto* spam =
        new PlainLabel(QStringLiteral("Nu găsești emailul? Uită-te și în Spam sau cere-l din nou."), page);
    spam->setWordWrap(true);
    spam->setProperty("muted", true);
    page->addWidget(spam);
    page->addSpacing(24);

    checked_ = actionButton(QStringLiteral("checked"), QStringLiteral("Am confirmat"), {},
                            QStringLiteral("check"), QPalette::HighlightedText, page);
    connect(checked_, &QPushButton::clicked, this, [this] { run([this] { return checked(); }); });
    page->addWidget(checked_, 0, Qt::AlignLeft);
    page->addSpacing(10);
    resend_ = actionButton(QStringLiteral("resend"), QStringLiteral("Retrimite emailul"),
                           QStringLiteral("outlined"), QStringLiteral("send"), QPalette::Highlight, page);
    connect(resend_, &QPushButton::clicked, this, [this] { run([this] { return resend(); }); });
    page->addWidget(resend_, 0, Qt::AlignLeft);
    page->addSpacing(6);
    changeEmail_ =
        actionButton(QStringLiteral("changeEmail"), QStringLiteral("Am bătut greșit adresa: schimbă emailul"),
                     QStringLiteral("text"), QStringLiteral("edit"), QPalette::Highlight, page);
    connect(changeEmail_, &QPushButton::clicked, this, &ConfirmEmailScreen::changeEmail);
    page->addWidget(changeEmail_, 0, Qt::AlignLeft);
    page->addSpacing(16);
    progress_ = new QProgressBar(page);
    progress_->setObjectName(QStringLiteral("busyBar"));
    progress_->setRange(0, 0);
    progress_->setTextVisible(false);
    progress_->setFixedHeight(4);
    page->addWidget(progress_);

    AppScope::of(this, &ConfirmEmailScreen::refresh);
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            &ConfirmEmailScreen::applicationStateChanged);
    refresh();
    setBusy(false);
    paintLetter();
}

void ConfirmEmailScreen::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange)
        paintLetter();
    QWidget::changeEvent(event);
}

void ConfirmEmailScreen::paintLetter() {
    letter_->setPixmap(Icon::pixmap(QStringLiteral("mark_email_unread"), palette().color(QPalette::Highlight),
                                    72, devicePixelRatioF(), Icon::Style::Filled));
}

void ConfirmEmailScreen::refresh() {
    const QString email = accountEmail(AppScope::read(this));
    sentTo_->setText(QStringLiteral("Ți-am trimis un email la ") +
                     (email.isEmpty()
                          ? QString()
                          : QStringLiteral("<b>") + email.toHtmlEscaped() + QStringLiteral("</b>")) +
                     QStringLiteral(". Deschide linkul din el, apoi apasă „Am confirmat”."));
}

void ConfirmEmailScreen::setBusy(bool busy) {
    busy_ = busy;
    for (QWidget* control : {static_cast<QWidget*>(checked_), static_cast<QWidget*>(resend_),
                             static_cast<QWidget*>(changeEmail_), static_cast<QWidget*>(logout_)})
        control->setEnabled(!busy);
    // Kept in the layout while hidden so the page does not jump.
    QSizePolicy policy = progress_->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    progress_->setSizePolicy(policy);
    progress_->setVisible(busy);
}

void ConfirmEmailScreen::applicationStateChanged(Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive && !busy_)
        recheckQuietly(AppScope::read(this));
}

QCoro::Task<> ConfirmEmailScreen::run(std::function<QCoro::Task<>()> action) {
    QPointer<ConfirmEmailScreen> self(this);
    setBusy(true);
    try {
        co_await action();
    } catch (const std::exception& error) {
        if (self)
            showError(this, error);
    }
    if (self)
        setBusy(false);
}

QCoro::Task<> ConfirmEmailScreen::checked() {
    QPointer<ConfirmEmailScreen> self(this);
    AppState& state = AppScope::read(this);
    co_await state.loadAccount();
    if (self && !(state.account && state.account->emailVerified()))
        showInfo(this,
                 QStringLiteral("Emailul nu e încă confirmat. Deschide linkul din email, apoi apasă din nou "
                                "„Am confirmat”."));
}

QCoro::Task<> ConfirmEmailScreen::resend() {
    QPointer<ConfirmEmailScreen> self(this);
    AppState& state = AppScope::read(this);
    co_await state.api().post(AccountRequests::kResendConfirmation);
    if (self)
        showInfo(this, QStringLiteral("Am trimis din nou emailul de confirmare pe ") + accountEmail(state) +
                           QStringLiteral("."));
}

QCoro::Task<> ConfirmEmailScreen::changeEmail() {
    QPointer<ConfirmEmailScreen> self(this);
    AppState& state = AppScope::read(this);
    if (!state.account)
        co_return;
    AskTextOptions addressOptions;
    addressOptions.initial = accountEmail(state);
    const std::optional<QString> address =
        co_await askText(this, QStringLiteral("Emailul corect"), QStringLiteral("Email"), addressOptions);
    if (!self || !address || address->trimmed().isEmpty() || !state.account)
        co_return;
    QJsonValue password;
    if (state.account->hasPassword()) {
        AskTextOptions passwordOptions;
        passwordOptions.obscure = true;
        const std::optional<QString> typed = co_await askText(this, QStringLiteral("Parola contului"),
                                                              QStringLiteral("Parola"), passwordOptions);
        if (!self || !typed)
            co_return;
        password = *typed;
    }
    // Named first: GCC 12 destroys a lambda temporary of a co_await expression twice.
    const std::function<QCoro::Task<>()> send = [this, newEmail = address->trimmed(), password] {
        return sendNewEmail(newEmail, password);
    };
    co_await run(send);
}

QCoro::Task<> ConfirmEmailScreen::sendNewEmail(QString address, QJsonValue password) {
    QPointer<ConfirmEmailScreen> self(this);
    AppState& state = AppScope::read(this);
    const QJsonValue answer = co_await state.api().post(AccountRequests::kChangeEmail,
                                                        AccountRequests::changeEmailBody(address, password));
    co_await state.loadAccount();
    const QJsonValue message = answer.toObject().value(QStringLiteral("message"));
    if (self && answer.isObject() && message.isString())
        showInfo(this, message.toString());
}
