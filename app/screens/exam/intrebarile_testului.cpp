#include "screens/exam/intrebarile_testului.h"

#include "api/api.h"
#include "api/exam_requests.h"
#include "api/json_readers.h"
#include "components/question_card/aratat.h"
#include "components/test_layout/antet_test.h"
#include "components/top_actions/back_button.h"
#include "components/top_actions/top_actions.h"
#include "components/top_actions/top_bar.h"
#include "screens/running_test/revizie_intrebari.h"
#include "state/app_scope.h"

#include <QJsonObject>
#include <QVBoxLayout>

namespace {

QCoro::Task<RaspunsAratat> answerAfter(Api& api, int examId, ExamQuestion question, QString letters) {
    const QJsonValue answer = co_await api.post(ExamRequests::answersAfter(examId),
                                                ExamRequests::answerBody(question.question().id(), letters));
    RaspunsAratat shown = aratat(requireObject(answer));
    shown.correct = readFlag(answer.toObject().value(QLatin1String("correct")));
    co_return shown;
}

QCoro::Task<RaspunsAratat> solutionAfter(Api& api, int examId, ExamQuestion question) {
    const QJsonValue answer = co_await api.post(ExamRequests::solutionAfter(examId),
                                                ExamRequests::questionBody(question.question().id()));
    RaspunsAratat shown = aratat(requireObject(answer));
    shown.correct = std::nullopt;
    shown.learned = false;
    co_return shown;
}

} // namespace

IntrebarileTestului::IntrebarileTestului(const QString& title, const QString& subtitle,
                                         QList<ExamQuestion> questions, int examId, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("intrebarileTestului"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TopBar(QStringLiteral("Întrebările testului"), this);
    bar->setLeading(backButton(this));
    for (QWidget* action : topActions(bar))
        bar->addAction(action);
    layout->addWidget(bar);

    Api& api = AppScope::read(this).api();
    auto* header =
        new AntetTest(title, subtitle,
                      QStringLiteral("Întrebările testului terminat, cu răspunsul tău, cel corect și "
                                     "explicația. La cele fără răspuns poți răspunde acum sau poți vedea "
                                     "rezultatul."));
    review_ = new RevizieIntrebari(
        std::move(questions), header,
        [&api, examId](ExamQuestion question, QString letters) {
            return answerAfter(api, examId, std::move(question), std::move(letters));
        },
        [&api, examId](ExamQuestion question) { return solutionAfter(api, examId, std::move(question)); },
        QStringLiteral(
            "N-ai răspuns la întrebarea asta în test. Alege varianta sau variantele corecte și apasă "
            "„Răspunde” (contează la progres), sau apasă „Vezi rezultatul”."),
        &api, this);
    layout->addWidget(review_, 1);
}
