#pragma once

#include <QCoro/QCoroTask>
#include <QPushButton>

class Api;

// Where the answer panel sends a report about its question; without a service (the guest test)
// the panel offers no report.
struct ReportTarget {
    Api* api = nullptr;
    int questionId = 0;
};

// "Semnalează o problemă": asks the learner what is wrong with the question and sends it; disabled
// while the request runs.
class ReportButton : public QPushButton {
    Q_OBJECT

public:
    explicit ReportButton(ReportTarget target, QWidget* parent = nullptr);

private:
    QCoro::Task<> report();

    ReportTarget target_;
};
