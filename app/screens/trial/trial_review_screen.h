#pragma once

#include "api/exam_view.h"

#include <QWidget>

class RevizieIntrebari;

// The guest test's questions after the end, worked on the finished test's data alone: an
// unanswered question is judged here against its right letters, without a request.
class TrialReviewScreen : public QWidget {
    Q_OBJECT

public:
    TrialReviewScreen(const ExamView& result, const QString& summary, QWidget* parent = nullptr);

    RevizieIntrebari* review() const { return review_; }

private:
    RevizieIntrebari* review_;
};
