#pragma once

#include "components/common/dimmed_dialog.h"

class QLineEdit;

// The text prompt: an optional hint above one captioned field, "Renunță" and "OK".
class AskTextDialog : public DimmedDialog {
    Q_OBJECT

public:
    AskTextDialog(QWidget* parent, const QString& title, const QString& label, const QString& hint,
                  const QString& initial, bool obscure);

    // The field's text exactly as typed.
    QString text() const;

private:
    QLineEdit* field_;
};
