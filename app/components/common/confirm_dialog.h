#pragma once

#include "components/common/dimmed_dialog.h"

// The yes/no dialog: accepted only through the confirm button.
class ConfirmDialog : public DimmedDialog {
    Q_OBJECT

public:
    ConfirmDialog(QWidget* parent, const QString& title, const QString& text, const QString& confirmLabel,
                  const QString& cancelLabel);
};
