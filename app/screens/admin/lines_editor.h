#pragma once

class QPlainTextEdit;
class QString;
class QWidget;

// A text field at least `lines` lines high that grows with its text up to `most` lines; the text
// wraps instead of scrolling sideways.
QPlainTextEdit* linesEditor(const QString& text, int lines, int most, QWidget* parent);
