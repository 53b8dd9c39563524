#include "components/common/confirm_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(QWidget* parent, const QString& title, const QString& text,
                             const QString& confirmLabel, const QString& cancelLabel)
    : DimmedDialog(parent) {
    setObjectName(QStringLiteral("confirmDialog"));
    setWindowTitle(title);
    box()->setMinimumWidth(380);
    box()->setMaximumWidth(560);
    auto* layout = new QVBoxLayout(box());
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setSpacing(16);

    auto* heading = new QLabel(title, this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    heading->setWordWrap(true);
    layout->addWidget(heading);

    // A long body scrolls inside the dialog.
    auto* body = new QLabel(text);
    body->setObjectName(QStringLiteral("dialogText"));
    body->setWordWrap(true);
    body->setTextInteractionFlags(Qt::TextSelectableByMouse);
    body->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(body);
    scroll->setMaximumHeight(420);
    layout->addWidget(scroll, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch();
    auto* cancel = new QPushButton(cancelLabel, this);
    cancel->setObjectName(QStringLiteral("cancel"));
    cancel->setProperty("variant", QStringLiteral("text"));
    cancel->setAutoDefault(false);
    auto* confirm = new QPushButton(confirmLabel, this);
    confirm->setObjectName(QStringLiteral("confirm"));
    confirm->setAutoDefault(false);
    buttons->addWidget(cancel);
    buttons->addWidget(confirm);
    layout->addLayout(buttons);

    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(confirm, &QPushButton::clicked, this, &QDialog::accept);
}
