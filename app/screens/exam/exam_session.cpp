#include "screens/exam/exam_session.h"

#include "api/json_readers.h"
#include "components/question_card/aratat.h"

namespace {

const QString kSelected = QStringLiteral("selected");

QList<QuestionView> questionsOf(const ExamView& exam) {
    QList<QuestionView> out;
    for (const ExamQuestion& q : exam.questions())
        out.append(q.question());
    return out;
}

} // namespace

ExamSession::ExamSession(const ExamView& exam)
    : QuestionSession(questionsOf(exam), exam.maxWrong(), exam.correctCount(), exam.wrongCount())
    , reveals_(exam.revealsAnswers()) {
    const QList<ExamQuestion> questions = exam.questions();
    for (int k = 0; k < questions.size(); ++k) {
        const QJsonObject& data = questions[k].data();
        const QJsonValue selected = data.value(kSelected);
        if (!selected.isString())
            continue;
        recordSent(k, selected.toString());
        if (reveals_)
            recordRevealed(k, aratat(data));
    }
    // Resumed where the first unanswered question is; the first question when none is left.
    for (int k = 0; k < count(); ++k) {
        if (!sent(k)) {
            goTo(k);
            break;
        }
    }
}

ExamActions ExamSession::actions() const {
    ExamActions a{commonActions()};
    a.anchors = a.closed && revealed(index()).has_value();
    return a;
}

void ExamSession::accept(int k, const QString& letters, const AnswerResult& answer) {
    setCounts(asInt(answer.data().value(QLatin1String("correctCount")), correctCount()),
              asInt(answer.data().value(QLatin1String("wrongCount")), wrongCount()));
    recordSent(k, letters);
    if (reveals_)
        recordRevealed(k, RaspunsAratat::din(answer));
}
