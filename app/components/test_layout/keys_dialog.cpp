/*
 * Builds a fixed two-column table of keys and their meanings, with a note and a close button below
 * it.
 */
#include "components/test_layout/keys_dialog.h"

#include "components/common/dialog_layout.h"
#include "ui/plain_label.h"

#include <QGridLayout>
#include <QVBoxLayout>

KeysDialog::KeysDialog(QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("tasteDialog"));
    setWindowTitle(QStringLiteral("Taste"));
    QVBoxLayout* layout = addDialogFrame(this, windowTitle(), 16).layout;

    // Each pair becomes one grid row, so a new shortcut needs just another entry here; the loop
    // takes its row count from the list.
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
        auto* key = new PlainLabel(keys[row].first, this);
        key->setStyleSheet(QStringLiteral("font-weight: 700;"));
        auto* meaning = new PlainLabel(keys[row].second, this);
        meaning->setWordWrap(true);
        // A long meaning wraps over several lines, and the top alignment keeps its key level with
        // the first of them.
        grid->addWidget(key, row, 0, Qt::AlignTop);
        grid->addWidget(meaning, row, 1);
    }
    // Extra width goes to the meanings, while the key column stays as wide as its longest key.
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    auto* note =
        new PlainLabel(QStringLiteral("Cât timp scrii într-un câmp de text, tastele scriu în câmp."), this);
    // A dynamic property, which style sheet selectors can match.
    note->setProperty("muted", true);
    note->setWordWrap(true);
    layout->addWidget(note);

    addDialogButtons(this, layout,
                     {.rejectText = QStringLiteral("Închide"), .rejectName = QStringLiteral("inchide")});
    setMinimumWidth(420);
}
