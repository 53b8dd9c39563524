#include "screens/trial/trial_session.h"

#include "api/json_readers.h"
#include "components/question_card/litere.h"
#include "screens/exam/exam_rules.h"

#include <algorithm>

namespace {

constexpr int kDefaultMinutes = 30;

} // namespace

TrialSession::TrialSession(const QJsonObject& trial)
    : trial_(trial)
    , scurt_(!trial.contains(QLatin1String("maxWrong")) && !trial.contains(QLatin1String("minCorrect"))) {
    for (const QJsonObject& q : readList(trial.value(QLatin1String("questions"))))
        questions_.append(QuestionView(q));
}

QString TrialSession::token() const {
    return trial_.value(QLatin1String("trialToken")).toString();
}

QString TrialSession::category() const {
    return trial_.value(QLatin1String("category")).toString();
}

int TrialSession::durationMinutes() const {
    return readIntOrNone(trial_.value(QLatin1String("durationMinutes"))).value_or(kDefaultMinutes);
}

std::optional<int> TrialSession::maxWrong() const {
    return readIntOrNone(trial_.value(QLatin1String("maxWrong")));
}

QString TrialSession::key(int k) const {
    return QString::number(questions_.at(k).id());
}

void TrialSession::mergi(int k) {
    index_ = std::clamp(k, 0, std::max(0, count() - 1));
}

std::optional<QString> TrialSession::sentLetters(int k) const {
    const auto it = sent_.constFind(key(k));
    return it == sent_.cend() ? std::nullopt : std::optional(*it);
}

std::optional<QJsonObject> TrialSession::revealed(int k) const {
    const auto it = revealed_.constFind(key(k));
    return it == revealed_.cend() ? std::nullopt : std::optional(*it);
}

QSet<QString> TrialSession::ales() const {
    if (const auto letters = sentLetters(index_))
        return literele(letters);
    if (revealed(index_))
        return {};
    return pending_.value(key(index_));
}

QString TrialSession::letters() const {
    return litereTrimise(ales());
}

void TrialSession::alege(const QString& letter) {
    if (!canChoose())
        return;
    QSet<QString>& chosen = pending_[key(index_)];
    if (!chosen.remove(letter))
        chosen.insert(letter);
}

void TrialSession::sterge() {
    pending_.remove(key(index_));
}

int TrialSession::nextOpen() const {
    return ::nextOpen(count(), index_, [this](int k) { return inchisa(k); });
}

int TrialSession::ramase() const {
    int open = 0;
    for (int k = 0; k < count(); ++k)
        open += inchisa(k) ? 0 : 1;
    return open;
}

TrialActions TrialSession::actions() const {
    TrialActions a;
    const bool hasNext = nextOpen() >= 0;
    const bool shown = revealed(index_).has_value();
    a.closed = inchisa(index_);
    if (a.closed) {
        a.next = hasNext;
        a.result = !hasNext && shown;
        a.resultEnabled = a.result && !busy_;
        a.reveal = scurt_ && !shown;
        a.revealEnabled = a.reveal && !busy_;
        return a;
    }
    const bool chosen = !ales().isEmpty();
    a.sendEnabled = chosen && !busy_;
    a.reveal = scurt_;
    a.revealEnabled = scurt_ && !busy_;
    a.laterEnabled = hasNext && !busy_;
    a.clearEnabled = chosen && !busy_;
    return a;
}

bool TrialSession::accept(int k, const QString& letters, bool correct) {
    sent_.insert(key(k), letters);
    pending_.remove(key(k));
    verdicts_.insert(key(k), correct);
    (correct ? correct_ : wrong_) += 1;
    const int next = nextOpen();
    const std::optional<int> limit = maxWrong();
    if ((limit && wrong_ > *limit) || next < 0)
        return true;
    index_ = next;
    return false;
}

void TrialSession::reveal(int k, const QJsonObject& solution) {
    pending_.remove(key(k));
    QJsonObject shown;
    const auto verdict = verdicts_.constFind(key(k));
    if (verdict != verdicts_.cend())
        shown.insert(QStringLiteral("correct"), *verdict);
    for (const char* name : {"correctAnswers", "explanation", "legalReference", "video"}) {
        const QString member = QString::fromLatin1(name);
        if (solution.contains(member))
            shown.insert(member, solution.value(member));
    }
    revealed_.insert(key(k), shown);
}

QJsonObject TrialSession::answers() const {
    QJsonObject out;
    for (auto it = sent_.cbegin(); it != sent_.cend(); ++it)
        out.insert(it.key(), *it);
    return out;
}
