#include "components/common/confirm_dialog.h"

#include "components/common/dialog_layout.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

ConfirmDialog::ConfirmDialog(QWidget* parent, const QString& title, const QString& text,
                             const QString& confirmLabel, const QString& cancelLabel)
    : DimmedDialog(parent) {
    setObjectName(QStringLiteral("confirmDialog"));
    setWindowTitle(title);
    box()->setMinimumWidth(380);
    box()->setMaximumWidth(560);
    QVBoxLayout* layout = addDialogFrame(box(), title, 16).layout;

    // A long body scrolls inside the dialog.
    auto* body = new PlainLabel(text);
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

    addDialogButtons(
        this, layout,
        {.primaryText = confirmLabel, .primaryName = QStringLiteral("confirm"), .rejectText = cancelLabel})
        ->setSpacing(8);
}
