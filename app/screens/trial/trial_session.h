#pragma once

#include "screens/running_test/question_session.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

// What the guest test page shows for the current question.
struct TrialActions : QuestionActions {
    bool reveal = false; // "Vezi răspunsul" is offered
    bool revealEnabled = false;
    bool result = false; // "Vezi rezultatul"
    bool resultEnabled = false;
    bool operator==(const TrialActions&) const = default;
};

// The state of the daily guest test page. Unlike an exam, the page counts the verdicts itself and
// enforces the limit of wrong answers.
class TrialSession : public QuestionSession {
public:
    // The guest test as the service started it.
    explicit TrialSession(const QJsonObject& trial);

    QString token() const { return token_; }
    QString category() const { return category_; }
    int durationMinutes() const { return durationMinutes_; }
    // Neither a limit of wrong answers nor a minimum of right ones: a short test that shows
    // answers on request.
    bool isShort() const { return short_; }
    TrialActions actions() const;

    // Takes the verdict on the answer sent for question k; true when the test ends with it: past
    // the limit of wrong answers, or nothing left open.
    bool accept(int k, const QString& letters, bool correct);
    // Shows the solution of question k with the verdict of its sent answer (none when not sent).
    void reveal(int k, const QJsonObject& solution);
    // Every sent answer by question id written in decimal, for the finish request.
    QJsonObject answers() const;

private:
    QString token_;
    QString category_;
    int durationMinutes_;
    bool short_;
    QHash<int, bool> verdicts_;
};
