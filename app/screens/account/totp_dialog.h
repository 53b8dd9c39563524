#pragma once

#include "components/common/dimmed_dialog.h"

class QLineEdit;

// "Aplicația Authenticator": the QR code of the key URI, the key as text and the code field.
class TotpDialog : public DimmedDialog {
    Q_OBJECT

public:
    TotpDialog(QWidget* parent, const QString& otpauthUri, const QString& secret);

    QString code() const;

private:
    QLineEdit* code_;
};
