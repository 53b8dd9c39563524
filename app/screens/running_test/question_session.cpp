#include "screens/running_test/question_session.h"

#include "components/question_card/litere.h"
#include "screens/running_test/exam_rules.h"

#include <algorithm>

QuestionSession::QuestionSession(QList<QuestionView> questions, std::optional<int> maxWrong, int correct,
                                 int wrong)
    : questions_(std::move(questions))
    , maxWrong_(maxWrong)
    , correct_(correct)
    , wrong_(wrong) {}

void QuestionSession::mergi(int k) {
    index_ = std::clamp(k, 0, std::max(0, count() - 1));
}

std::optional<QString> QuestionSession::sentLetters(int k) const {
    const auto it = sent_.constFind(id(k));
    return it == sent_.cend() ? std::nullopt : std::optional(*it);
}

std::optional<QJsonObject> QuestionSession::revealed(int k) const {
    const auto it = revealed_.constFind(id(k));
    return it == revealed_.cend() ? std::nullopt : std::optional(*it);
}

QSet<QString> QuestionSession::ales() const {
    if (const auto letters = sentLetters(index_))
        return literele(letters);
    if (revealed(index_))
        return {};
    return pending_.value(id(index_));
}

QString QuestionSession::letters() const {
    return litereTrimise(ales());
}

void QuestionSession::alege(const QString& letter) {
    if (!canChoose())
        return;
    QSet<QString>& chosen = pending_[id(index_)];
    if (!chosen.remove(letter))
        chosen.insert(letter);
}

void QuestionSession::sterge() {
    pending_.remove(id(index_));
}

int QuestionSession::urmatoareNeraspunsa() const {
    return nextOpen(count(), index_, [this](int k) { return inchisa(k); });
}

int QuestionSession::ramase() const {
    int open = 0;
    for (int k = 0; k < count(); ++k)
        open += inchisa(k) ? 0 : 1;
    return open;
}

QuestionActions QuestionSession::commonActions() const {
    QuestionActions a;
    const bool hasNext = urmatoareNeraspunsa() >= 0;
    a.closed = inchisa(index_);
    if (a.closed) {
        a.next = hasNext;
        return a;
    }
    a.sendEnabled = canSend();
    a.laterEnabled = hasNext && !busy_;
    a.clearEnabled = !ales().isEmpty() && !busy_;
    return a;
}

void QuestionSession::recordSent(int k, const QString& letters) {
    sent_.insert(id(k), letters);
    pending_.remove(id(k));
}

void QuestionSession::recordRevealed(int k, const QJsonObject& shown) {
    revealed_.insert(id(k), shown);
    pending_.remove(id(k));
}

void QuestionSession::setCounts(int correct, int wrong) {
    correct_ = correct;
    wrong_ = wrong;
}
