#pragma once

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QWidget>

class QVBoxLayout;

// The open reports of one question inside its editor: the learner's text, who sent it and when,
// and "Închide"; after a close the list is read again from the service.
class QuestionReportsList : public QWidget {
    Q_OBJECT

public:
    QuestionReportsList(int questionId, const QList<QJsonObject>& reports, QWidget* parent = nullptr);

private:
    void fill(const QList<QJsonObject>& reports);
    QCoro::Task<> close(int reportId);
    void setBusy(bool busy);

    int questionId_;
    QVBoxLayout* rows_;
};
