#include "screens/exam/exam_session.h"

#include "api/json_readers.h"
#include "components/question_card/litere.h"
#include "screens/exam/exam_rules.h"

#include <algorithm>

namespace {

const QString kSelected = QStringLiteral("selected");

// The members of a question or an answer that make up what is shown after it.
QJsonObject shownPart(const QJsonObject& from) {
    QJsonObject out;
    for (const char* key : {"correct", "correctAnswers", "explanation", "legalReference", "video"}) {
        const QString name = QString::fromLatin1(key);
        if (from.contains(name))
            out.insert(name, from.value(name));
    }
    return out;
}

} // namespace

ExamSession::ExamSession(const ExamView& exam)
    : questions_(exam.questions())
    , reveals_(exam.revealsAnswers())
    , correct_(exam.correctCount())
    , wrong_(exam.wrongCount()) {
    for (int k = 0; k < questions_.size(); ++k) {
        const QJsonObject& data = questions_[k].data();
        const QJsonValue selected = data.value(kSelected);
        if (!selected.isString())
            continue;
        sent_.insert(id(k), selected.toString());
        if (reveals_)
            shown_.insert(id(k), shownPart(data));
    }
    const auto first = std::find_if(questions_.cbegin(), questions_.cend(), [this](const ExamQuestion& q) {
        return !q.data().value(kSelected).isString();
    });
    index_ = first == questions_.cend() ? 0 : int(first - questions_.cbegin());
}

int ExamSession::id(int k) const {
    return questions_.at(k).question().id();
}

void ExamSession::mergi(int k) {
    index_ = std::clamp(k, 0, std::max(0, count() - 1));
}

std::optional<QString> ExamSession::sentLetters(int k) const {
    const auto it = sent_.constFind(id(k));
    return it == sent_.cend() ? std::nullopt : std::optional(*it);
}

std::optional<QJsonObject> ExamSession::shown(int k) const {
    const auto it = shown_.constFind(id(k));
    return it == shown_.cend() ? std::nullopt : std::optional(*it);
}

QSet<QString> ExamSession::ales() const {
    if (const auto letters = sentLetters(index_))
        return literele(letters);
    return pending_.value(id(index_));
}

QString ExamSession::letters() const {
    return litereTrimise(ales());
}

void ExamSession::alege(const QString& letter) {
    if (!canChoose())
        return;
    QSet<QString>& chosen = pending_[id(index_)];
    if (!chosen.remove(letter))
        chosen.insert(letter);
}

void ExamSession::sterge() {
    pending_.remove(id(index_));
}

int ExamSession::urmatoareNeraspunsa() const {
    return nextOpen(count(), index_, [this](int k) { return sent(k); });
}

int ExamSession::ramase() const {
    int open = 0;
    for (int k = 0; k < count(); ++k)
        open += sent(k) ? 0 : 1;
    return open;
}

ExamActions ExamSession::actions() const {
    ExamActions a;
    const bool hasNext = urmatoareNeraspunsa() >= 0;
    a.sent = sent(index_);
    if (a.sent) {
        a.next = hasNext;
        a.anchors = shown(index_).has_value();
        return a;
    }
    const bool chosen = !ales().isEmpty();
    a.sendEnabled = chosen && !busy_;
    a.laterEnabled = hasNext && !busy_;
    a.clearEnabled = chosen && !busy_;
    return a;
}

void ExamSession::accept(int k, const QString& letters, const AnswerResult& answer) {
    const int questionId = id(k);
    correct_ = asInt(answer.data().value(QLatin1String("correctCount")), correct_);
    wrong_ = asInt(answer.data().value(QLatin1String("wrongCount")), wrong_);
    sent_.insert(questionId, letters);
    pending_.remove(questionId);
    if (reveals_)
        shown_.insert(questionId, shownPart(answer.data()));
}
