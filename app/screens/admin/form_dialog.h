#pragma once

#include "components/common/dimmed_dialog.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>

class QPlainTextEdit;
class QWidget;

// One input of a form dialog.
struct Field {
    QString key; // the key of its value in the result
    QString label;
    std::optional<QString> initial;
    bool number = false; // a numeric keyboard with a decimal point
    int lines = 1;       // above 1: a field of at least that many lines, growing to lines + 4
    bool toggle = false; // a switch beside the label instead of a text field: "da" when on, else "nu"
};

// The administration pages' form: one captioned field per Field, "Renunță" and "Salvează". It
// never checks the values; Enter in a field adds a line or does nothing, it never saves.
class FormDialog : public DimmedDialog {
    Q_OBJECT

public:
    FormDialog(QWidget* parent, const QString& title, const QList<Field>& fields);

    // Each field's key and its text without the blanks around it.
    QMap<QString, QString> values() const;

private:
    QList<Field> fields_;
    QList<QWidget*> editors_;
};

// The values of the fields when "Salvează" was pressed; nothing when the dialog was left otherwise.
QCoro::Task<std::optional<QMap<QString, QString>>> formDialog(QWidget* where, QString title,
                                                              QList<Field> fields);

// A whole decimal number; none for an empty or missing text and for anything else.
std::optional<int> toInt(const std::optional<QString>& text);
// A decimal number, with "," read as "."; none for an empty or missing text. Throws
// std::invalid_argument for a text that is still no number.
std::optional<double> toDouble(const std::optional<QString>& text);
