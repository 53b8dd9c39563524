#pragma once

#include "components/common/dimmed_dialog.h"

#include <QCoro/QCoroTask>
#include <QJsonValue>
#include <functional>

class ErrorText;
class QLineEdit;

// "Aplicația Authenticator": the QR code of the key URI, the key as text and the code field. The
// dialog sends the code itself and closes only once the service has taken it: a refused code is
// shown under the field, and the key stays the same for the next try.
class TotpDialog : public DimmedDialog {
    Q_OBJECT

public:
    // Sends the code typed, without leading and trailing blanks; answers the service's answer.
    using SendCode = std::function<QCoro::Task<QJsonValue>(QString code)>;

    TotpDialog(QWidget* parent, const QString& otpauthUri, const QString& secret, SendCode sendCode);

    // The service's answer to the code it took.
    QJsonValue answer() const { return answer_; }

public Q_SLOTS:
    void accept() override;

private:
    QCoro::Task<> sendCode();

    QLineEdit* code_;
    ErrorText* error_;
    SendCode sendCode_;
    QJsonValue answer_;
    bool sending_ = false;
};
