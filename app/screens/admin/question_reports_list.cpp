#include "screens/admin/question_reports_list.h"

#include "api/json_readers.h"
#include "api/question_report.h"
#include "api/report_requests.h"
#include "components/common/show_notice.h"
#include "screens/account/account_row.h"
#include "state/app_scope.h"
#include "ui/plain_label.h"

#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Made outside the coroutine: GCC 12 miscompiles brace-initialised lists inside one.
Api::Query reportsOf(int questionId) {
    return Api::Query{{QStringLiteral("questionId"), QString::number(questionId)}};
}

} // namespace

QuestionReportsList::QuestionReportsList(int questionId, const QList<QJsonObject>& reports, QWidget* parent)
    : QWidget(parent)
    , questionId_(questionId)
    , rows_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("questionReports"));
    rows_->setContentsMargins(0, 0, 0, 0);
    rows_->setSpacing(4);
    fill(reports);
}

void QuestionReportsList::fill(const QList<QJsonObject>& reports) {
    while (QLayoutItem* item = rows_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (reports.isEmpty()) {
        auto* none = new PlainLabel(QStringLiteral("Nicio semnalare deschisă."), this);
        none->setObjectName(QStringLiteral("noReports"));
        none->setProperty("muted", true);
        rows_->addWidget(none);
        return;
    }
    for (const QJsonObject& item : reports) {
        const QuestionReport report(item);
        auto* close = new QPushButton(QStringLiteral("Închide"));
        close->setObjectName(QStringLiteral("closeReport"));
        close->setProperty("variant", QStringLiteral("outlined"));
        close->setAutoDefault(false);
        auto* row = new AccountRow(QStringLiteral("flag"), report.text(), report.subtitle(), this, close);
        row->setObjectName(QStringLiteral("report"));
        row->setCursor(Qt::ArrowCursor);
        const int id = report.id();
        connect(close, &QPushButton::clicked, this, [this, id] { this->close(id); });
        rows_->addWidget(row);
    }
}

void QuestionReportsList::setBusy(bool busy) {
    for (QPushButton* button : findChildren<QPushButton*>(QStringLiteral("closeReport")))
        button->setEnabled(!busy);
}

QCoro::Task<> QuestionReportsList::close(int reportId) {
    QPointer<QuestionReportsList> self(this);
    Api& api = AppScope::read(this).api();
    setBusy(true);
    QJsonValue open;
    try {
        co_await api.post(ReportRequests::close(reportId));
        if (!self)
            co_return;
        showInfo(this, QStringLiteral("Semnalarea e închisă."));
        open = co_await api.get(ReportRequests::kOpen, reportsOf(questionId_));
    } catch (...) {
        if (self)
            setBusy(false);
        showError(self.data(), std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    fill(readList(open));
}
