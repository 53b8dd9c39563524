#include "components/test_layout/keys_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

KeysDialog::KeysDialog(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("tasteDialog"));
    setWindowTitle(QStringLiteral("Taste"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 18);
    layout->setSpacing(16);

    auto* heading = new QLabel(windowTitle(), this);
    heading->setObjectName(QStringLiteral("dialogTitle"));
    heading->setProperty("textStyle", QStringLiteral("headlineSmall"));
    layout->addWidget(heading);

    const QList<std::pair<QString, QString>> keys = {
        {QStringLiteral("A, B, C, D"), QStringLiteral("alegi varianta sau renunți la ea")},
        {QStringLiteral("Enter"), QStringLiteral("butonul principal: „Verifică”, „Trimite răspunsul”, "
                                                 "„Următoarea întrebare”")},
        {QStringLiteral("← →, Page Up, Page Down"), QStringLiteral("întrebarea de dinainte sau următoarea")},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(16);
    grid->setVerticalSpacing(10);
    for (int row = 0; row < keys.size(); ++row) {
        auto* key = new QLabel(keys[row].first, this);
        key->setStyleSheet(QStringLiteral("font-weight: 700;"));
        auto* meaning = new QLabel(keys[row].second, this);
        meaning->setWordWrap(true);
        grid->addWidget(key, row, 0, Qt::AlignTop);
        grid->addWidget(meaning, row, 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* note =
        new QLabel(QStringLiteral("Cât timp scrii într-un câmp de text, tastele scriu în câmp."), this);
    note->setProperty("muted", true);
    note->setWordWrap(true);
    layout->addWidget(note);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* close = new QPushButton(QStringLiteral("Închide"), this);
    close->setObjectName(QStringLiteral("inchide"));
    close->setProperty("variant", QStringLiteral("text"));
    close->setAutoDefault(false);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    setMinimumWidth(420);
}
