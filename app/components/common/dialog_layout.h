#pragma once

#include <QString>

class QBoxLayout;
class QDialog;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QWidget;

struct DialogFrame {
    QVBoxLayout* layout;
    QLabel* heading;
};

// The column of a dialog's content on `box`: the margins every dialog keeps, `spacing` between its
// parts and, on top, the title as the dialog's heading.
DialogFrame addDialogFrame(QWidget* box, const QString& title, int spacing);

struct DialogButtons {
    // Empty: the row holds only the button that rejects.
    QString primaryText{};
    QString primaryName{};
    // Enter in the dialog presses the primary button; otherwise neither button of the row takes Enter.
    bool enterPresses = false;
    QString rejectText = QStringLiteral("Renunță");
    QString rejectName = QStringLiteral("cancel");
};

// The buttons at the foot of `dialog`, right-aligned: a flat one that rejects it, then the primary one
// that accepts it. The gap between them is `layout`'s spacing unless the caller sets the row's own.
QHBoxLayout* addDialogButtons(QDialog* dialog, QBoxLayout* layout, const DialogButtons& buttons);
