#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

// The one failure of a service call that screens are meant to handle.
class ApiError : public std::exception {
public:
    // status is 0 when no answer arrived.
    ApiError(int status, QString code, QString message);

    int status() const { return status_; }
    const QString& code() const { return code_; }
    // Romanian text for the user, shown as it is.
    const QString& message() const { return message_; }

    const char* what() const noexcept override { return what_.constData(); }

private:
    int status_;
    QString code_;
    QString message_;
    QByteArray what_;
};
