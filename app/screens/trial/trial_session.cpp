/*
 * Keeps the guest test's rules on top of the common question session: what may be clicked, when
 * the test is over and which answers go into the finish request. Verdicts are stored by question
 * id as answers are accepted, and reveal() reads them back later.
 */
#include "screens/trial/trial_session.h"

#include "api/json_readers.h"
#include "components/question_card/aratat.h"

namespace {

constexpr int kDefaultMinutes = 30;

QList<QuestionView> questionsOf(const QJsonObject& trial) {
    QList<QuestionView> out;
    for (const QJsonObject& q : readList(trial.value(QLatin1String("questions"))))
        out.append(QuestionView(q));
    return out;
}

} // namespace

// A short test is recognised by both keys being absent, not by their values; a key present with
// null still makes the test a full one. A missing duration falls back to 30 minutes.
TrialSession::TrialSession(const QJsonObject& trial)
    : QuestionSession(questionsOf(trial), readIntOrNone(trial.value(QLatin1String("maxWrong"))))
    , token_(trial.value(QLatin1String("trialToken")).toString())
    , category_(trial.value(QLatin1String("category")).toString())
    , durationMinutes_(readIntOrNone(trial.value(QLatin1String("durationMinutes"))).value_or(kDefaultMinutes))
    , short_(!trial.contains(QLatin1String("maxWrong")) && !trial.contains(QLatin1String("minCorrect"))) {}

TrialActions TrialSession::actions() const {
    TrialActions a{commonActions()};
    const bool shown = revealed(index()).has_value();
    if (a.closed) {
        // On a closed question the result is offered only when there is no next one and its answer
        // is shown; until then a short test offers the reveal.
        a.result = !a.next && shown;
        a.resultEnabled = a.result && !busy();
        a.reveal = short_ && !shown;
    } else {
        a.reveal = short_;
    }
    a.revealEnabled = a.reveal && !busy();
    return a;
}

bool TrialSession::accept(int k, const QString& letters, bool correct) {
    recordSent(k, letters);
    verdicts_.insert(question(k).id(), correct);
    setCounts(correctCount() + (correct ? 1 : 0), wrongCount() + (correct ? 0 : 1));
    // Must follow recordSent(), so that question k no longer counts as open. The limit itself is
    // still allowed: with maxWrong 4, the fourth wrong answer goes on and the fifth ends the test.
    const int next = nextOpen();
    const std::optional<int> limit = maxWrong();
    if ((limit && wrongCount() > *limit) || next < 0)
        return true;
    goTo(next);
    return false;
}

void TrialSession::reveal(int k, const QJsonObject& solution) {
    RaspunsAratat shown = aratat(solution);
    // The verdict is the one on the sent answer, whatever the solution says.
    const auto verdict = verdicts_.constFind(question(k).id());
    shown.correct = verdict == verdicts_.cend() ? std::nullopt : std::optional(*verdict);
    recordRevealed(k, std::move(shown));
}

QJsonObject TrialSession::answers() const {
    QJsonObject out;
    const QHash<int, QString>& sent = sentAnswers();
    // JSON keys are texts, so question 17 answered with "AC" becomes "17": "AC".
    for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        out.insert(QString::number(it.key()), *it);
    return out;
}
