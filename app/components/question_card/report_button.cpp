#include "components/question_card/report_button.h"

#include "api/api.h"
#include "api/report_requests.h"
#include "components/common/dialogs.h"
#include "components/common/show_notice.h"

#include <QJsonObject>
#include <QPointer>

namespace {

// Made outside the coroutine: GCC 12 miscompiles brace-initialised lists inside one.
AskTextOptions promptOptions() {
    AskTextOptions options;
    options.hint = QStringLiteral(
        "Spune-ne pe scurt ce e greșit sau neclar la această întrebare; un administrator o verifică.");
    return options;
}

QJsonObject reportBody(const QString& text) {
    return QJsonObject{{QStringLiteral("text"), text}};
}

} // namespace

ReportButton::ReportButton(ReportTarget target, QWidget* parent)
    : QPushButton(QStringLiteral("Semnalează o problemă"), parent)
    , target_(target) {
    setObjectName(QStringLiteral("reportQuestion"));
    setProperty("variant", QStringLiteral("text"));
    setCursor(Qt::PointingHandCursor);
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { report(); });
}

QCoro::Task<> ReportButton::report() {
    QPointer<ReportButton> self(this);
    const ReportTarget target = target_;
    const std::optional<QString> text = co_await askText(
        this, QStringLiteral("Semnalează o problemă"), QStringLiteral("Ce nu e în regulă?"), promptOptions());
    // A blank text is no report: nothing is sent, as when the dialog is cancelled.
    if (!self || !text || text->trimmed().isEmpty())
        co_return;
    setEnabled(false);
    try {
        co_await target.api->post(ReportRequests::send(target.questionId), reportBody(text->trimmed()));
    } catch (...) {
        if (self)
            setEnabled(true);
        showError(self.data(), std::current_exception());
        co_return;
    }
    if (!self)
        co_return;
    setEnabled(true);
    showInfo(this, QStringLiteral("Mulțumim! Am primit semnalarea."));
}
