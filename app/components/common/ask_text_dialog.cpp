#include "components/common/ask_text_dialog.h"

#include "components/common/dialog_layout.h"
#include "ui/plain_label.h"

#include <QLineEdit>
#include <QVBoxLayout>

AskTextDialog::AskTextDialog(QWidget* parent, const QString& title, const QString& label, const QString& hint,
                             const QString& initial, bool obscure)
    : DimmedDialog(parent)
    , field_(new QLineEdit(initial, this)) {
    setObjectName(QStringLiteral("askTextDialog"));
    setWindowTitle(title);
    box()->setMinimumWidth(400);
    QVBoxLayout* layout = addDialogFrame(box(), title, 8).layout;
    layout->addSpacing(8);
    if (!hint.isEmpty()) {
        auto* hintLabel = new PlainLabel(hint, this);
        hintLabel->setObjectName(QStringLiteral("dialogHint"));
        hintLabel->setWordWrap(true);
        layout->addWidget(hintLabel);
        layout->addSpacing(8);
    }
    auto* caption = new PlainLabel(label, this);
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

    // Enter in the field presses OK.
    addDialogButtons(
        this, layout,
        {.primaryText = QStringLiteral("OK"), .primaryName = QStringLiteral("ok"), .enterPresses = true});
    field_->setFocus(Qt::OtherFocusReason);
}

QString AskTextDialog::text() const {
    return field_->text();
}
