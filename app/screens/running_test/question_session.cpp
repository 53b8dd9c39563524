/*
 * Keeps the state of a running test in three tables keyed by question id, while callers address
 * questions by position. Choices gather as pending letters until a derived class records a sent or
 * shown answer, which closes the question and drops them. The available actions are worked out
 * from these tables on each call.
 */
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

void QuestionSession::goTo(int k) {
    // The inner max keeps the upper bound at 0 for an empty list, since clamp needs its bounds in
    // order.
    index_ = std::clamp(k, 0, std::max(0, count() - 1));
}

std::optional<QString> QuestionSession::sentLetters(int k) const {
    const auto it = sent_.constFind(id(k));
    return it == sent_.cend() ? std::nullopt : std::optional(*it);
}

std::optional<RaspunsAratat> QuestionSession::revealed(int k) const {
    const auto it = revealed_.constFind(id(k));
    return it == revealed_.cend() ? std::nullopt : std::optional(*it);
}

QSet<QString> QuestionSession::chosen() const {
    // The sent answer is checked first, so it still shows once the correct answer is revealed too.
    if (const auto letters = sentLetters(index_))
        return literele(letters);
    if (revealed(index_))
        return {};
    return pending_.value(id(index_));
}

QString QuestionSession::letters() const {
    return litereTrimise(chosen());
}

void QuestionSession::choose(const QString& letter) {
    if (!canChoose())
        return;
    QSet<QString>& picked = pending_[id(index_)];
    // A failed remove means the letter was not chosen yet. Taking the last letter away leaves an
    // empty set, which reads the same as no entry.
    if (!picked.remove(letter))
        picked.insert(letter);
}

void QuestionSession::clear() {
    pending_.remove(id(index_));
}

int QuestionSession::nextOpen() const {
    // The leading :: reaches the free function, which this method's name would otherwise hide.
    return ::nextOpen(count(), index_, [this](int k) { return closed(k); });
}

int QuestionSession::remaining() const {
    int open = 0;
    // The current question counts too, so when it alone is open this gives 1 while nextOpen()
    // gives -1.
    for (int k = 0; k < count(); ++k)
        open += closed(k) ? 0 : 1;
    return open;
}

QuestionActions QuestionSession::commonActions() const {
    QuestionActions a;
    const bool hasNext = nextOpen() >= 0;
    a.closed = closed(index_);
    // A closed question offers only the way onward; send, later and clear keep their false
    // defaults.
    if (a.closed) {
        a.next = hasNext;
        return a;
    }
    a.sendEnabled = canSend();
    a.laterEnabled = hasNext && !busy_;
    a.clearEnabled = !chosen().isEmpty() && !busy_;
    return a;
}

void QuestionSession::recordSent(int k, const QString& letters) {
    sent_.insert(id(k), letters);
    pending_.remove(id(k));
}

void QuestionSession::recordRevealed(int k, RaspunsAratat shown) {
    // A test page only shows answers; learning is counted elsewhere.
    shown.learned = false;
    revealed_.insert(id(k), std::move(shown));
    pending_.remove(id(k));
}

void QuestionSession::setCounts(int correct, int wrong) {
    correct_ = correct;
    wrong_ = wrong;
}
