#include "screens/account/totp_dialog.h"

#include "components/common/dialog_layout.h"
#include "components/common/error_text.h"
#include "components/common/show_notice.h"
#include "screens/account/qr_code_view.h"
#include "ui/plain_label.h"

#include <QLineEdit>
#include <QPointer>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

TotpDialog::TotpDialog(QWidget* parent, const QString& otpauthUri, const QString& secret, SendCode sendCode)
    : DimmedDialog(parent)
    , code_(new QLineEdit(this))
    , error_(new ErrorText(QString(), this))
    , sendCode_(std::move(sendCode)) {
    setObjectName(QStringLiteral("totpDialog"));
    setWindowTitle(QStringLiteral("Aplicația Authenticator"));
    auto* layout = new QVBoxLayout(box());
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setSpacing(12);
    auto* heading = new PlainLabel(windowTitle(), this);
    heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    layout->addWidget(heading);
    auto* text = new PlainLabel(
        QStringLiteral("Scanează codul QR cu Google / Microsoft Authenticator, apoi scrie codul de 6 cifre."),
        this);
    text->setWordWrap(true);
    layout->addWidget(text);

    auto* box = new QWidget(this);
    box->setObjectName(QStringLiteral("qrBox"));
    box->setStyleSheet(QStringLiteral("#qrBox { background: white; }"));
    box->setAttribute(Qt::WA_StyledBackground);
    auto* boxLayout = new QVBoxLayout(box);
    boxLayout->setContentsMargins(8, 8, 8, 8);
    boxLayout->addWidget(new QrCodeView(otpauthUri, 200, 10, box));
    layout->addWidget(box, 0, Qt::AlignHCenter);

    auto* key = new PlainLabel(QStringLiteral("Cheia: ") + secret, this);
    key->setObjectName(QStringLiteral("secret"));
    key->setAlignment(Qt::AlignCenter);
    key->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(key);

    auto* caption = new PlainLabel(QStringLiteral("Cod de 6 cifre"), this);
    caption->setProperty("muted", true);
    caption->setBuddy(code_);
    layout->addWidget(caption);
    code_->setObjectName(QStringLiteral("code"));
    code_->setAccessibleName(caption->text());
    code_->setInputMethodHints(Qt::ImhDigitsOnly);
    code_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9 ]*")), code_));
    layout->addWidget(code_);
    error_->setObjectName(QStringLiteral("codeError"));
    error_->setWordWrap(true);
    error_->hide();
    layout->addWidget(error_);

    addDialogButtons(this, layout,
                     {.primaryText = QStringLiteral("Activează"),
                      .primaryName = QStringLiteral("activate"),
                      .enterPresses = true});
    code_->setFocus(Qt::OtherFocusReason);
}

void TotpDialog::accept() {
    if (!sending_)
        sendCode();
}

QCoro::Task<> TotpDialog::sendCode() {
    QPointer<TotpDialog> self(this);
    sending_ = true;
    QString failure;
    try {
        answer_ = co_await sendCode_(code_->text().trimmed());
    } catch (const std::exception& error) {
        failure = errorText(error);
    } catch (...) {
        failure = QStringLiteral("Eroare: necunoscută");
    }
    if (!self)
        co_return;
    sending_ = false;
    if (failure.isEmpty()) {
        DimmedDialog::accept();
        co_return;
    }
    error_->setText(failure);
    error_->show();
    code_->selectAll();
    code_->setFocus(Qt::OtherFocusReason);
}
