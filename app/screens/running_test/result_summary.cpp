#include "screens/running_test/result_summary.h"

#include "api/formatters.h"

Verdict verdictOf(std::optional<bool> passed, const QString& neutralTitle) {
    if (!passed)
        return {neutralTitle, QStringLiteral("flag"), 0xFF0A56A3};
    if (*passed)
        return {QStringLiteral("ADMIS"), QStringLiteral("verified"), 0xFF0A7A3D};
    return {QStringLiteral("RESPINS"), QStringLiteral("cancel"), 0xFFC4141F};
}

QString scoreSummary(const ExamView& exam) {
    QString text = nr(exam.correctCount(), QStringLiteral("corectă"), QStringLiteral("corecte")) +
                   QStringLiteral(", ") +
                   nr(exam.wrongCount(), QStringLiteral("greșită"), QStringLiteral("greșite")) +
                   QStringLiteral(" din ") + QString::number(exam.questionCount());
    const int unanswered = exam.questionCount() - exam.answeredCount();
    if (unanswered > 0)
        text += QStringLiteral(" (") +
                nr(unanswered, QStringLiteral("întrebare"), QStringLiteral("întrebări")) +
                QStringLiteral(" fără răspuns)");
    return text;
}
