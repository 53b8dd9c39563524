#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

class QDialog;

// The words a label or a tooltip with this text and format shows: markup read as such, or as written.
QString shownText(const QString& text, Qt::TextFormat format);

// Where a user aims at the visible words `text` inside `root` (a label's text, a button's caption,
// a check box's label), in `root`'s coordinates; a null point when no visible widget shows them.
QPoint wordsPosition(QWidget* root, const QString& text);

// Clicks the words `text` inside `root` as a user would: at the middle of the words, delivered to
// whatever widget is under the pointer there. Fails the running test when the words are not shown.
void clickWords(QWidget* root, const QString& text);

// Clicks the middle of `target` on whatever widget is under the pointer there.
void clickWidget(QWidget* target);

// Clicks a corner of the window under the dialog, far from the dialog's box, on the window that
// is on top at that place: the dialog where it covers it, else the window itself.
void clickBeside(QDialog* dialog);
