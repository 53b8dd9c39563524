#include "screens/admin/form_dialog.h"

#include "components/common/dialog_layout.h"
#include "components/common/dialogs.h"
#include "components/design/switch.h"
#include "screens/admin/lines_editor.h"
#include "ui/plain_label.h"

#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <stdexcept>

FormDialog::FormDialog(QWidget* parent, const QString& title, const QList<Field>& fields)
    : DimmedDialog(parent)
    , fields_(fields) {
    setObjectName(QStringLiteral("formDialog"));
    setWindowTitle(title);
    QVBoxLayout* layout = addDialogFrame(box(), title, 8).layout;

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* inner = new QWidget(scroll);
    inner->setFixedWidth(480);
    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const Field& field : fields_) {
        auto* caption = new PlainLabel(field.label, inner);
        caption->setProperty("muted", true);
        QWidget* editor = nullptr;
        if (field.toggle) {
            auto* toggle = new Switch(field.label, inner);
            toggle->setChecked(field.initial == QLatin1String("da"));
            editor = toggle;
        } else if (field.lines > 1) {
            editor = linesEditor(field.initial.value_or(QString()), field.lines, field.lines + 4, inner);
        } else {
            auto* line = new QLineEdit(field.initial.value_or(QString()), inner);
            if (field.number) {
                auto* validator = new QDoubleValidator(line);
                validator->setLocale(QLocale::c());
                line->setValidator(validator);
                line->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
            }
            editor = line;
        }
        editor->setObjectName(field.key);
        editor->setAccessibleName(field.label);
        caption->setBuddy(editor);
        // A switch stands at the end of its label's line; a text field under its label.
        QBoxLayout* pair = field.toggle ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                        : static_cast<QBoxLayout*>(new QVBoxLayout);
        pair->setSpacing(4);
        pair->addWidget(caption, field.toggle ? 1 : 0);
        pair->addWidget(editor);
        column->addLayout(pair);
        editors_.append(editor);
    }
    column->addStretch();
    scroll->setWidget(inner);
    scroll->setMinimumWidth(480 + scroll->verticalScrollBar()->sizeHint().width());
    scroll->setMinimumHeight(std::min(inner->sizeHint().height(), 420));
    layout->addWidget(scroll, 1);
    layout->addSpacing(16);

    // Enter in a field must not save.
    addDialogButtons(this, layout,
                     {.primaryText = QStringLiteral("Salvează"), .primaryName = QStringLiteral("save")});
    if (!editors_.isEmpty())
        editors_.first()->setFocus(Qt::OtherFocusReason);
}

QMap<QString, QString> FormDialog::values() const {
    QMap<QString, QString> values;
    for (qsizetype i = 0; i < fields_.size(); ++i) {
        QWidget* editor = editors_.at(i);
        QString text;
        if (auto* line = qobject_cast<QLineEdit*>(editor))
            text = line->text();
        else if (auto* lines = qobject_cast<QPlainTextEdit*>(editor))
            text = lines->toPlainText();
        else
            text = qobject_cast<Switch*>(editor)->isChecked() ? QStringLiteral("da") : QStringLiteral("nu");
        values.insert(fields_.at(i).key, text.trimmed());
    }
    return values;
}

QCoro::Task<std::optional<QMap<QString, QString>>> formDialog(QWidget* where, QString title,
                                                              QList<Field> fields) {
    QPointer<FormDialog> dialog = new FormDialog(where->window(), title, fields);
    const int result = co_await runModal(dialog);
    if (!dialog || result != QDialog::Accepted)
        co_return std::nullopt;
    co_return dialog->values();
}

std::optional<int> toInt(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    bool ok = false;
    const int value = text->toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return value;
}

std::optional<double> toDouble(const std::optional<QString>& text) {
    if (!text || text->isEmpty())
        return std::nullopt;
    bool ok = false;
    const double value = QString(*text).replace(u',', u'.').toDouble(&ok);
    if (!ok)
        throw std::invalid_argument("not a number: " + text->toStdString());
    return value;
}
