#pragma once

#include "api/exam_view.h"

#include <QWidget>

// The guest test's outcome, a way to its questions and an invitation to create an account.
class TrialResultScreen : public QWidget {
    Q_OBJECT

public:
    explicit TrialResultScreen(ExamView result, QWidget* parent = nullptr);

    const ExamView& result() const { return result_; }

private:
    QWidget* invitation();
    void createAccount();

    ExamView result_;
};
