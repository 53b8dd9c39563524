#include "screens/trial/trial_session.h"

#include "api/json_readers.h"

namespace {

constexpr int kDefaultMinutes = 30;

QList<QuestionView> questionsOf(const QJsonObject& trial) {
    QList<QuestionView> out;
    for (const QJsonObject& q : readList(trial.value(QLatin1String("questions"))))
        out.append(QuestionView(q));
    return out;
}

} // namespace

TrialSession::TrialSession(const QJsonObject& trial)
    : QuestionSession(questionsOf(trial), readIntOrNone(trial.value(QLatin1String("maxWrong"))))
    , trial_(trial)
    , short_(!trial.contains(QLatin1String("maxWrong")) && !trial.contains(QLatin1String("minCorrect"))) {}

QString TrialSession::token() const {
    return trial_.value(QLatin1String("trialToken")).toString();
}

QString TrialSession::category() const {
    return trial_.value(QLatin1String("category")).toString();
}

int TrialSession::durationMinutes() const {
    return readIntOrNone(trial_.value(QLatin1String("durationMinutes"))).value_or(kDefaultMinutes);
}

TrialActions TrialSession::actions() const {
    TrialActions a{commonActions()};
    const bool shown = revealed(index()).has_value();
    if (a.closed) {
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
    const int next = nextOpen();
    const std::optional<int> limit = maxWrong();
    if ((limit && wrongCount() > *limit) || next < 0)
        return true;
    goTo(next);
    return false;
}

void TrialSession::reveal(int k, const QJsonObject& solution) {
    QJsonObject shown;
    const auto verdict = verdicts_.constFind(question(k).id());
    if (verdict != verdicts_.cend())
        shown.insert(QStringLiteral("correct"), *verdict);
    for (const char* name : {"correctAnswers", "explanation", "legalReference", "video"}) {
        const QString member = QString::fromLatin1(name);
        if (solution.contains(member))
            shown.insert(member, solution.value(member));
    }
    recordRevealed(k, shown);
}

QJsonObject TrialSession::answers() const {
    QJsonObject out;
    const QHash<int, QString>& sent = sentAnswers();
    for (auto it = sent.cbegin(); it != sent.cend(); ++it)
        out.insert(QString::number(it.key()), *it);
    return out;
}
