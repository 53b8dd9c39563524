#pragma once

#include "api/question_view.h"
#include "components/question_card/raspuns_aratat.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// The buttons every test page offers for the current question, and which of them work.
struct QuestionActions {
    bool closed = false;       // the question is answered or its answer is shown
    bool sendEnabled = false;  // "Trimite răspunsul"
    bool laterEnabled = false; // "Răspund mai târziu"
    bool clearEnabled = false; // "Șterge răspunsul"
    bool next = false;         // the button to the next open question
    bool operator==(const QuestionActions&) const = default;
};

// What a page of a running test keeps about its questions: where the user is, the letters chosen
// but not yet sent, the answers sent and shown, the counts and whether a request is running. A
// question is closed once it has a sent or a shown answer; the pages decide how it gets one.
class QuestionSession {
public:
    int count() const { return questions_.size(); }
    int index() const { return index_; }
    const QuestionView& question(int k) const { return questions_.at(k); }
    const QuestionView& current() const { return questions_.at(index_); }
    std::optional<int> maxWrong() const { return maxWrong_; }
    int correctCount() const { return correct_; }
    int wrongCount() const { return wrong_; }
    bool busy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }

    // Goes to question k, kept within the test.
    void goTo(int k);

    std::optional<QString> sentLetters(int k) const;
    bool sent(int k) const { return sentLetters(k).has_value(); }
    // The answer shown for question k, never marked learned.
    std::optional<RaspunsAratat> revealed(int k) const;
    bool closed(int k) const { return sent(k) || revealed(k); }
    // The letters of the current question: the sent answer, none for an answer shown without one,
    // else the letters chosen so far.
    QSet<QString> chosen() const;
    // The current selection sorted and joined, as the service takes it (C and A give AC).
    QString letters() const;
    bool canChoose() const { return !busy_ && !closed(index_); }
    // Letters chosen on an open question and no request running.
    bool canSend() const { return !busy_ && !closed(index_) && !chosen().isEmpty(); }
    // Adds the letter to the current question's choice, or takes it away.
    void choose(const QString& letter);
    void clear();

    // The next open question after the current one, wrapping around; -1 when none.
    int nextOpen() const;
    // Open questions.
    int remaining() const;
    QuestionActions commonActions() const;

protected:
    QuestionSession(QList<QuestionView> questions, std::optional<int> maxWrong, int correct = 0,
                    int wrong = 0);

    // Takes the sent answer of question k; its chosen letters go.
    void recordSent(int k, const QString& letters);
    // Takes the shown answer of question k; its chosen letters go.
    void recordRevealed(int k, RaspunsAratat shown);
    void setCounts(int correct, int wrong);
    // Every sent answer by question id.
    const QHash<int, QString>& sentAnswers() const { return sent_; }

private:
    int id(int k) const { return questions_.at(k).id(); }

    QList<QuestionView> questions_;
    std::optional<int> maxWrong_;
    int index_ = 0;
    int correct_;
    int wrong_;
    bool busy_ = false;
    QHash<int, QString> sent_;
    QHash<int, RaspunsAratat> revealed_;
    QHash<int, QSet<QString>> pending_;
};
