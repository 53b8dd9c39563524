#include "api/pending_refresh.h"

#include <QCoro/QCoroSignal>

void PendingRefresh::succeed(bool renewed) {
    renewed_ = renewed;
    Q_EMIT finished();
}

void PendingRefresh::fail(std::exception_ptr error) {
    error_ = std::move(error);
    Q_EMIT finished();
}

QCoro::Task<bool> PendingRefresh::result() {
    if (!renewed_ && !error_) {
        co_await qCoro(this, &PendingRefresh::finished);
    }
    if (error_) {
        std::rethrow_exception(error_);
    }
    co_return *renewed_;
}
