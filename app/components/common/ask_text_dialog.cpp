#include "components/common/ask_text_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

AskTextDialog::AskTextDialog(QWidget* parent, const QString& title, const QString& label, const QString& hint,
                             const QString& initial, bool obscure)
    : DimmedDialog(parent)
    , field_(new QLineEdit(initial, this)) {
    setObjectName(QStringLiteral("askTextDialog"));
    setWindowTitle(title);
    box()->setMinimumWidth(400);
    auto* layout = new QVBoxLayout(box());
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setSpacing(8);

    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    heading->setWordWrap(true);
    layout->addWidget(heading);
    layout->addSpacing(8);
    if (!hint.isEmpty()) {
        auto* hintLabel = new QLabel(hint, this);
        hintLabel->setObjectName(QStringLiteral("dialogHint"));
        hintLabel->setWordWrap(true);
        layout->addWidget(hintLabel);
        layout->addSpacing(8);
    }
    auto* caption = new QLabel(label, this);
    caption->setProperty("muted", true);
    caption->setBuddy(field_);
    layout->addWidget(caption);
    field_->setObjectName(QStringLiteral("field"));
    field_->setAccessibleName(label);
    if (obscure) {
        field_->setEchoMode(QLineEdit::Password);
        field_->setStyleSheet(QStringLiteral("lineedit-password-character: 8226;"));
    }
    layout->addWidget(field_);
    layout->addSpacing(16);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    auto* cancel = new QPushButton(QStringLiteral("Renunță"), this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("ok"));
    // Enter in the field presses OK.
    ok->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(ok);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    field_->setFocus(Qt::OtherFocusReason);
}

QString AskTextDialog::text() const {
    return field_->text();
}
