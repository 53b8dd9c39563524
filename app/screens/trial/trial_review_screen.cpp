/*
 * Lets the guest go through the finished test's questions, built around one RevizieIntrebari. It
 * is given the questions and two functions, judge() for an answer chosen now and reveal() for a
 * look at the solution; both work from the question's own data and complete without waiting for
 * anything.
 */
#include "screens/trial/trial_review_screen.h"

#include "components/design/buton_tema.h"
#include "components/question_card/aratat.h"
#include "components/test_layout/antet_test.h"
#include "components/top_actions/back_button.h"
#include "components/top_actions/top_bar.h"
#include "screens/running_test/revizie_intrebari.h"

#include <QVBoxLayout>

namespace {

RaspunsAratat solution(const ExamQuestion& question) {
    RaspunsAratat shown = aratat(question.data());
    // Verdict and learned mark are cleared whatever the data held, so a revealed solution carries
    // no judgement; judge() sets its own afterwards.
    shown.correct = std::nullopt;
    shown.learned = false;
    return shown;
}

QCoro::Task<RaspunsAratat> judge(ExamQuestion question, QString letters) {
    RaspunsAratat shown = solution(question);
    // The letters are compared as one text: "AC" against "AC" is right, while "A" or "CA" is not.
    // With no right letters known, any chosen letter counts as wrong.
    shown.correct = letters == shown.correctAnswers.value_or(QString());
    co_return shown;
}

QCoro::Task<RaspunsAratat> reveal(ExamQuestion question) {
    co_return solution(question);
}

} // namespace

TrialReviewScreen::TrialReviewScreen(const ExamView& result, const QString& summary, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("trialReview"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TopBar(QStringLiteral("Întrebările testului"), this);
    bar->setLeading(backButton(this));
    bar->addAction(new ButonTema(bar));
    layout->addWidget(bar);
    auto* header = new AntetTest(
        QStringLiteral("Testul gratuit al zilei"),
        QStringLiteral("Categoria ") + result.category() + QStringLiteral(" · ") + summary,
        QStringLiteral(
            "Întrebările testului, cu răspunsul tău, cel corect și explicația. La cele fără răspuns poți "
            "răspunde acum sau poți vedea rezultatul."));
    review_ = new RevizieIntrebari(
        result.questions(), header, judge, reveal,
        QStringLiteral(
            "N-ai răspuns la întrebarea asta în test. Alege varianta sau variantele corecte și apasă "
            "„Răspunde”, sau apasă „Vezi rezultatul”."),
        nullptr, this);
    layout->addWidget(review_, 1);
}
