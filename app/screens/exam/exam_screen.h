#pragma once

#include "api/exam_view.h"
#include "screens/exam/exam_session.h"
#include "screens/running_test/running_test_screen.h"

// Runs one exam the service has just created or resumed, one question at a time, and replaces
// itself with the result page when the exam ends: the service says so, the user leaves, the
// local countdown runs out, or the service refuses an answer because the exam is over.
class ExamScreen : public RunningTestScreen {
    Q_OBJECT

public:
    explicit ExamScreen(ExamView exam, QWidget* parent = nullptr,
                        std::shared_ptr<const Clock> clock = Clock::system());

    const ExamSession& session() const { return session_; }

    QCoro::Task<> leave() override;

protected:
    QCoro::Task<> send() override;
    void timeUp() override;
    void addActions(QBoxLayout* row, bool closed) override;
    void updateActions() override;

private:
    Setup setup() const;
    QCoro::Task<> finish(bool ask = false, bool timeUp = false);
    void openResult();

    ExamView exam_;
    ExamSession session_;
    RepereRaspuns* anchors_;
};
