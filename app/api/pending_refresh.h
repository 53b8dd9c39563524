#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <exception>
#include <optional>

// The outcome of one token refresh, awaited by every request that met a 401 meanwhile.
class PendingRefresh : public QObject {
    Q_OBJECT

public:
    void succeed(bool renewed);
    void fail(std::exception_ptr error);

    // Yes when a new access token was obtained; rethrows the refresh's own failure.
    QCoro::Task<bool> result();

Q_SIGNALS:
    void finished();

private:
    std::optional<bool> renewed_;
    std::exception_ptr error_;
};
