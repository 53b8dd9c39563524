#include "components/common/dialog_layout.h"

#include "ui/plain_label.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

DialogFrame addDialogFrame(QWidget* box, const QString& title, int spacing) {
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setSpacing(spacing);
    auto* heading = new PlainLabel(title, box);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    heading->setWordWrap(true);
    layout->addWidget(heading);
    return {layout, heading};
}

QHBoxLayout* addDialogButtons(QDialog* dialog, QBoxLayout* layout, const DialogButtons& buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* reject = new QPushButton(buttons.rejectText, dialog);
    reject->setObjectName(buttons.rejectName);
    reject->setProperty("variant", QStringLiteral("text"));
    reject->setAutoDefault(false);
    row->addWidget(reject);
    QObject::connect(reject, &QPushButton::clicked, dialog, &QDialog::reject);
    if (!buttons.primaryText.isEmpty()) {
        auto* primary = new QPushButton(buttons.primaryText, dialog);
        primary->setObjectName(buttons.primaryName);
        if (buttons.enterPresses)
            primary->setDefault(true);
        else
            primary->setAutoDefault(false);
        row->addWidget(primary);
        QObject::connect(primary, &QPushButton::clicked, dialog, &QDialog::accept);
    }
    layout->addLayout(row);
    return row;
}
