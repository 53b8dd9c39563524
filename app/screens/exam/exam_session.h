#pragma once

#include "api/answer_result.h"
#include "api/exam_view.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// What the exam page shows for the current question: which buttons, and which of them work.
struct ExamActions {
    bool sent = false;         // the question has a sent answer
    bool sendEnabled = false;  // "Trimite răspunsul"
    bool laterEnabled = false; // "Răspund mai târziu"
    bool clearEnabled = false; // "Șterge răspunsul"
    bool next = false;         // the button to the next unanswered question
    bool anchors = false;      // the explanation and video buttons
    bool operator==(const ExamActions&) const = default;
};

// The state of one exam page: answers sent and shown, letters chosen but not yet sent, the counts
// the service last reported. The service judges answers and ends the exam; this only keeps track.
class ExamSession {
public:
    explicit ExamSession(const ExamView& exam);

    int count() const { return questions_.size(); }
    int index() const { return index_; }
    const ExamQuestion& question(int k) const { return questions_.at(k); }
    const ExamQuestion& current() const { return questions_.at(index_); }
    bool revealsAnswers() const { return reveals_; }
    int correctCount() const { return correct_; }
    int wrongCount() const { return wrong_; }
    bool busy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }

    // Goes to question k, kept within the exam.
    void mergi(int k);

    std::optional<QString> sentLetters(int k) const;
    bool sent(int k) const { return sentLetters(k).has_value(); }
    // The verdict and explanation shown for question k: correct, correctAnswers, explanation,
    // legalReference and video, as the service sent them.
    std::optional<QJsonObject> shown(int k) const;
    // The letters of the current question: the sent answer, else the letters chosen so far.
    QSet<QString> ales() const;
    // The current selection sorted and joined, as the service takes it (C and A give AC).
    QString letters() const;
    bool canChoose() const { return !busy_ && !sent(index_); }
    // Adds the letter to the current question's choice, or takes it away.
    void alege(const QString& letter);
    void sterge();

    // The next question without a sent answer after the current one; -1 when none.
    int urmatoareNeraspunsa() const;
    // Questions without a sent answer.
    int ramase() const;
    ExamActions actions() const;

    // Takes the service's verdict on the answer sent for question k.
    void accept(int k, const QString& letters, const AnswerResult& answer);

private:
    int id(int k) const;

    QList<ExamQuestion> questions_;
    bool reveals_;
    int index_ = 0;
    int correct_;
    int wrong_;
    bool busy_ = false;
    QHash<int, QString> sent_;
    QHash<int, QJsonObject> shown_;
    QHash<int, QSet<QString>> pending_;
};
