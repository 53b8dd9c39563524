#pragma once

#include "api/exam_question.h"

#include <QList>
#include <QWidget>

class RevizieIntrebari;

// The review of a finished exam: every question with the user's answer, the right one and the
// explanation; an unanswered question can be answered now (it counts towards progress).
class IntrebarileTestului : public QWidget {
    Q_OBJECT

public:
    IntrebarileTestului(const QString& title, const QString& subtitle, QList<ExamQuestion> questions,
                        int examId, QWidget* parent = nullptr);

    RevizieIntrebari* review() const { return review_; }

private:
    RevizieIntrebari* review_;
};
