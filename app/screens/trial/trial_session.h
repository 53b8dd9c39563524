#pragma once

#include "api/question_view.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <optional>

// What the guest test page shows for the current question.
struct TrialActions {
    bool closed = false;      // answered or revealed
    bool sendEnabled = false; // "Trimite răspunsul"
    bool reveal = false;      // "Vezi răspunsul" is offered
    bool revealEnabled = false;
    bool laterEnabled = false; // "Răspund mai târziu"
    bool clearEnabled = false; // "Șterge răspunsul"
    bool next = false;         // "Următoarea fără răspuns"
    bool result = false;       // "Vezi rezultatul"
    bool resultEnabled = false;
    bool operator==(const TrialActions&) const = default;
};

// The state of the daily guest test page. Unlike an exam, the page counts the verdicts itself and
// enforces the limit of wrong answers.
class TrialSession {
public:
    // The guest test as the service started it.
    explicit TrialSession(const QJsonObject& trial);

    int count() const { return questions_.size(); }
    int index() const { return index_; }
    const QuestionView& question(int k) const { return questions_.at(k); }
    const QuestionView& current() const { return questions_.at(index_); }
    QString token() const;
    QString category() const;
    int durationMinutes() const;
    std::optional<int> maxWrong() const;
    // Neither a limit of wrong answers nor a minimum of right ones: a short test that shows
    // answers on request.
    bool scurt() const { return scurt_; }
    int correctCount() const { return correct_; }
    int wrongCount() const { return wrong_; }
    bool busy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }

    void mergi(int k);

    std::optional<QString> sentLetters(int k) const;
    // The revealed answer of question k: the verdict of its sent answer (absent when none was
    // sent), correctAnswers, explanation, legalReference, video.
    std::optional<QJsonObject> revealed(int k) const;
    bool inchisa(int k) const { return sentLetters(k) || revealed(k); }
    QSet<QString> ales() const;
    QString letters() const;
    bool canChoose() const { return !busy_ && !inchisa(index_); }
    void alege(const QString& letter);
    void sterge();

    // The next question neither answered nor revealed after the current one; -1 when none.
    int nextOpen() const;
    // Questions neither answered nor revealed.
    int ramase() const;
    TrialActions actions() const;

    // Takes the verdict on the answer sent for question k; true when the test ends with it: past
    // the limit of wrong answers, or nothing left open.
    bool accept(int k, const QString& letters, bool correct);
    void reveal(int k, const QJsonObject& solution);
    // Every sent answer by question id written in decimal, for the finish request.
    QJsonObject answers() const;

private:
    QString key(int k) const;

    QJsonObject trial_;
    QList<QuestionView> questions_;
    bool scurt_;
    int index_ = 0;
    int correct_ = 0;
    int wrong_ = 0;
    bool busy_ = false;
    QHash<QString, QString> sent_;
    QHash<QString, bool> verdicts_;
    QHash<QString, QJsonObject> revealed_;
    QHash<QString, QSet<QString>> pending_;
};
