#pragma once

#include "api/answer_result.h"
#include "api/exam_view.h"
#include "screens/running_test/question_session.h"

// What the exam page shows for the current question.
struct ExamActions : QuestionActions {
    bool anchors = false; // the explanation and video buttons
    bool operator==(const ExamActions&) const = default;
};

// The state of one exam page: answers sent and shown, letters chosen but not yet sent, the counts
// the service last reported. The service judges answers and ends the exam; this only keeps track.
class ExamSession : public QuestionSession {
public:
    explicit ExamSession(const ExamView& exam);

    bool revealsAnswers() const { return reveals_; }
    ExamActions actions() const;

    // Takes the service's verdict on the answer sent for question k.
    void accept(int k, const QString& letters, const AnswerResult& answer);

private:
    bool reveals_;
};
