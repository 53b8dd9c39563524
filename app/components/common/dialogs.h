#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <optional>

class QDialog;
class QWidget;

// Shows the dialog modal over its window, waits until it closes and then deletes it later; gives
// its result code.
QCoro::Task<int> runModal(QDialog* dialog);

// True only when the confirm button was pressed; Escape, a click beside the dialog or closing it
// gives false.
QCoro::Task<bool> confirm(QWidget* where, QString title, QString text, QString confirmLabel,
                          QString cancel = QStringLiteral("Renunță"));

struct AskTextOptions {
    QString hint;    // shown above the field when not empty
    QString initial; // starting text
    bool obscure = false;
};

// The entered text as typed (not trimmed), or nothing when cancelled (a click beside it included).
QCoro::Task<std::optional<QString>> askText(QWidget* where, QString title, QString label,
                                            AskTextOptions options = {});
