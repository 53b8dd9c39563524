#include "screens/auth/two_factor_screen.h"

#include "api/auth_requests.h"
#include "components/common/content_page.h"
#include "components/common/error_text.h"
#include "components/common/show_notice.h"
#include "components/design/wrap_row.h"
#include "components/top_actions/back_button.h"
#include "components/top_actions/top_bar.h"
#include "screens/auth/chip_button.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kTotp = QStringLiteral("totp");
const QString kEmail = QStringLiteral("email");
const QString kBackup = QStringLiteral("backup");

QStringList textsOf(const QJsonValue& value) {
    QStringList out;
    for (const QJsonValue& item : value.toArray())
        if (item.isString())
            out << item.toString();
    return out;
}

} // namespace

TwoFactorScreen::TwoFactorScreen(const QJsonObject& answer, QWidget* parent)
    : QWidget(parent)
    , challengeToken_(answer.value(QStringLiteral("challengeToken")).toString())
    , methods_(textsOf(answer.value(QStringLiteral("methods"))))
    , method_(methods_.isEmpty() ? kTotp : methods_.first())
    , emailSent_(answer.value(QStringLiteral("emailCodeSent")).toBool())
    , chips_(new QButtonGroup(this)) {
    setObjectName(QStringLiteral("twoFactorScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TopBar(QStringLiteral("Al doilea pas"), this);
    bar->setLeading(backButton(this));
    layout->addWidget(bar);

    auto* page = new ContentPage(this, 440, QMargins(16, 16, 16, 16), false);
    layout->addWidget(page, 1);
    page->addSpacing(8);
    auto* intro = new PlainLabel(
        QStringLiteral("Contul tău are verificarea în doi pași. Alege metoda și introdu codul."), page);
    intro->setWordWrap(true);
    intro->setProperty("textStyle", QStringLiteral("bodyLarge"));
    page->addWidget(intro);
    page->addSpacing(16);

    auto* chipRow = new WrapRow(page);
    chipRow->setObjectName(QStringLiteral("methods"));
    for (const QString& method : methods_) {
        auto* chip = new ChipButton(methodLabel(method));
        chip->setObjectName(QStringLiteral("method_") + method);
        chip->setChecked(method == method_);
        chips_->addButton(chip);
        chipRow->addWidget(chip);
        connect(chip, &ChipButton::clicked, this, [this, method] { chooseMethod(method); });
    }
    chipRow->setVisible(!methods_.isEmpty());
    page->addWidget(chipRow);
    page->addSpacing(16);

    methodHint_ = new PlainLabel(page);
    methodHint_->setObjectName(QStringLiteral("methodHint"));
    methodHint_->setWordWrap(true);
    methodHint_->setProperty("muted", true);
    page->addWidget(methodHint_);
    emailRow_ = new QWidget(page);
    auto* emailLayout = new QHBoxLayout(emailRow_);
    emailLayout->setContentsMargins(0, 0, 0, 0);
    emailText_ = new PlainLabel(emailRow_);
    emailText_->setObjectName(QStringLiteral("emailHint"));
    emailText_->setWordWrap(true);
    emailText_->setProperty("muted", true);
    emailLayout->addWidget(emailText_, 1);
    sendEmail_ = new QPushButton(emailRow_);
    sendEmail_->setObjectName(QStringLiteral("sendEmail"));
    sendEmail_->setProperty("variant", QStringLiteral("text"));
    sendEmail_->setCursor(Qt::PointingHandCursor);
    connect(sendEmail_, &QPushButton::clicked, this, &TwoFactorScreen::sendEmail);
    emailLayout->addWidget(sendEmail_);
    page->addWidget(emailRow_);
    page->addSpacing(14);

    auto* caption = new PlainLabel(QStringLiteral("Cod"), page);
    caption->setProperty("muted", true);
    page->addWidget(caption);
    page->addSpacing(6);
    code_ = new QLineEdit(page);
    code_->setObjectName(QStringLiteral("code"));
    code_->setAccessibleName(QStringLiteral("Cod"));
    code_->setAccessibleDescription(QStringLiteral("oneTimeCode"));
    caption->setBuddy(code_);
    connect(code_, &QLineEdit::returnPressed, this, [this] {
        if (!busy_)
            verify();
    });
    page->addWidget(code_);
    page->addSpacing(14);

    remember_ = new QCheckBox(QStringLiteral("Ține minte acest dispozitiv 30 zile"), page);
    remember_->setObjectName(QStringLiteral("remember"));
    page->addWidget(remember_);

    errorText_ = new ErrorText({}, page);
    errorText_->setContentsMargins(0, 12, 0, 0);
    page->addWidget(errorText_);
    page->addSpacing(18);

    verify_ = new QPushButton(QStringLiteral("Verifică"), page);
    verify_->setObjectName(QStringLiteral("verify"));
    verify_->setCursor(Qt::PointingHandCursor);
    connect(verify_, &QPushButton::clicked, this, &TwoFactorScreen::verify);
    page->addWidget(verify_);

    render();
    // Focused once the page is on screen.
    QTimer::singleShot(0, code_, qOverload<>(&QWidget::setFocus));
}

QString TwoFactorScreen::methodLabel(const QString& method) {
    if (method == kTotp)
        return QStringLiteral("Authenticator");
    if (method == kEmail)
        return QStringLiteral("Cod pe email");
    if (method == kBackup)
        return QStringLiteral("Cod de rezervă");
    return method;
}

void TwoFactorScreen::render() {
    const bool email = method_ == kEmail;
    methodHint_->setVisible(!email);
    if (method_ == kTotp)
        methodHint_->setText(QStringLiteral("Codul de 6 cifre din aplicația Authenticator."));
    else if (method_ == kBackup)
        methodHint_->setText(
            QStringLiteral("Unul dintre cele 10 coduri de rezervă (fiecare merge o singură dată)."));
    else
        methodHint_->clear();
    emailRow_->setVisible(email);
    emailText_->setText(emailSent_
                            ? QStringLiteral("Ți-am trimis un cod de 6 cifre pe email (valabil 10 minute).")
                            : QStringLiteral("Cere codul pe email."));
    sendEmail_->setText(emailSent_ ? QStringLiteral("Retrimite") : QStringLiteral("Trimite codul"));
    code_->setInputMethodHints(method_ == kBackup ? Qt::ImhNone : Qt::ImhDigitsOnly);
    errorText_->setText(error_.value_or(QString()));
    errorText_->setVisible(error_.has_value());
    verify_->setEnabled(!busy_);
}

void TwoFactorScreen::chooseMethod(const QString& method) {
    method_ = method;
    error_.reset();
    render();
}

QCoro::Task<> TwoFactorScreen::verify() {
    QPointer<TwoFactorScreen> self(this);
    AppState& state = AppScope::read(this);
    Navigator* navigator = Navigator::of(this);
    busy_ = true;
    error_.reset();
    render();
    try {
        const QJsonObject body{{QStringLiteral("challengeToken"), challengeToken_},
                               {QStringLiteral("method"), method_},
                               {QStringLiteral("code"), code_->text().trimmed()},
                               {QStringLiteral("rememberDevice"), remember_->isChecked()}};
        const QJsonObject answer = co_await state.api().authPost(AuthRequests::kSecondStep, body);
        co_await state.loggedInWith(answer);
        // The root now shows the next screen; uncover it.
        if (self)
            navigator->popToFirst();
    } catch (const std::exception& error) {
        if (self)
            error_ = formError(this, error);
    }
    if (self) {
        busy_ = false;
        render();
    }
}

QCoro::Task<> TwoFactorScreen::sendEmail() {
    QPointer<TwoFactorScreen> self(this);
    try {
        const QJsonObject body{{QStringLiteral("challengeToken"), challengeToken_}};
        co_await AppScope::read(this).api().post(AuthRequests::kSendEmailCode, body);
        if (!self)
            co_return;
        emailSent_ = true;
        render();
        showInfo(this, QStringLiteral("Codul a fost trimis pe email."));
    } catch (const std::exception& error) {
        if (self)
            showError(this, error);
    }
}
