#pragma once

#include <QString>

// The service requests about learners' reports of a wrong or unclear question.
namespace ReportRequests {

inline const QString kOpen = QStringLiteral("/api/admin/reports");

// Any signed-in user reports a question here.
inline QString send(int questionId) {
    return QStringLiteral("/api/questions/") + QString::number(questionId) + QStringLiteral("/reports");
}

inline QString close(int reportId) {
    return kOpen + u'/' + QString::number(reportId) + QStringLiteral("/close");
}

} // namespace ReportRequests
