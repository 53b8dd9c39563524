#pragma once

#include "screens/running_test/running_test_screen.h"
#include "screens/trial/trial_session.h"

#include <QJsonObject>

// The daily guest test: a purely local countdown, answers sent one by one and all again at the
// end, the limit of wrong answers enforced by the page itself.
class TrialExamScreen : public RunningTestScreen {
    Q_OBJECT

public:
    explicit TrialExamScreen(QJsonObject trial, QWidget* parent = nullptr,
                             std::shared_ptr<const Clock> clock = Clock::system());

    const TrialSession& session() const { return session_; }
    bool finishing() const { return finishing_; }

    QCoro::Task<> leave() override;

protected:
    QCoro::Task<> send() override;
    void timeUp() override;
    void addActions(QBoxLayout* row, bool closed) override;
    void updateActions() override;

private:
    Setup setup() const;
    QCoro::Task<> revealAnswer();
    QCoro::Task<> finish();

    TrialSession session_;
    bool finishing_ = false;
    QPointer<QPushButton> reveal_;
    QPointer<QPushButton> result_;
};
