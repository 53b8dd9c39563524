#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>

// Where a user aims at the visible words `text` inside `root` (a label's text, a button's caption,
// a check box's label), in `root`'s coordinates; a null point when no visible widget shows them.
QPoint wordsPosition(QWidget* root, const QString& text);

// Clicks the words `text` inside `root` as a user would: at the middle of the words, delivered to
// whatever widget is under the pointer there. Fails the running test when the words are not shown.
void clickWords(QWidget* root, const QString& text);

// Clicks the middle of `target` on whatever widget is under the pointer there.
void clickWidget(QWidget* target);
