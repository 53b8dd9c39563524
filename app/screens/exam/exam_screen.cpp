#include "screens/exam/exam_screen.h"

#include "api/api_error.h"
#include "api/exam_requests.h"
#include "api/wording.h"
#include "components/common/show_notice.h"
#include "components/question_card/butoane_repere.h"
#include "components/question_card/repere_raspuns.h"
#include "screens/exam/result_screen.h"
#include "screens/running_test/exam_rules.h"
#include "state/app_scope.h"
#include "ui/navigator.h"

#include <QBoxLayout>
#include <QJsonObject>
#include <QPushButton>

namespace {

const QString kNoteSent = QStringLiteral(". La simulare, ca la examen, afli ce e corect la sfârșit, "
                                         "pe pagina rezultatului.");
const QString kNoteReveals = QStringLiteral("Alege varianta sau variantele corecte și apasă „Trimite "
                                            "răspunsul”. Aici apar apoi răspunsul corect și explicația.");
const QString kNoteAtEnd =
    QStringLiteral("Alege varianta sau variantele corecte și apasă „Trimite răspunsul”. La "
                   "simulare, ca la examen, răspunsurile corecte și explicațiile se văd la "
                   "sfârșit.");

bool endsTheExam(const std::exception& error) {
    const auto* refused = dynamic_cast<const ApiError*>(&error);
    return refused && (refused->message().contains(QLatin1String("Timpul")) ||
                       refused->message().contains(QLatin1String("terminat")));
}

} // namespace

ExamScreen::ExamScreen(ExamView exam, QWidget* parent, std::shared_ptr<const Clock> clock)
    : RunningTestScreen(modeNames.value(exam.mode(), exam.mode()), std::move(clock), parent)
    , exam_(std::move(exam))
    , session_(exam_)
    , anchors_(new RepereRaspuns(this)) {
    setObjectName(QStringLiteral("examScreen"));
    showSession(session_, setup());
    if (session_.count() == 0)
        return;
    if (const auto duration = exam_.duration(); duration && exam_.startedAt()) {
        const QDateTime now = this->clock().now();
        const auto left = timeLeftAtStart(*exam_.startedAt(), *duration, now);
        if (!left) {
            // Resumed after its deadline: the time is up before anything is shown.
            timeUp();
            return;
        }
        startCountdown(now.addMSecs(left->count()));
    }
    render();
}

QCoro::Task<> ExamScreen::leave() {
    return finish(true);
}

void ExamScreen::timeUp() {
    finish(false, true);
}

RunningTestScreen::Setup ExamScreen::setup() const {
    const QString description = modeDescriptions.value(exam_.mode());
    Setup setup;
    setup.category = QStringLiteral("Categoria ") + exam_.category();
    if (!description.isEmpty())
        setup.description = description;
    setup.sentNote = kNoteSent;
    setup.openNote = session_.revealsAnswers() ? kNoteReveals : kNoteAtEnd;
    if (session_.revealsAnswers())
        setup.nextLabel = QStringLiteral("Următoarea întrebare");
    setup.gridVerdicts = true;
    setup.anchors = anchors_;
    setup.reports = &AppScope::read(this).api();
    return setup;
}

void ExamScreen::addActions(QBoxLayout* row, bool closed) {
    if (!closed || !session_.actions().anchors)
        return;
    const RaspunsAratat shown = *session_.revealed(session_.index());
    row->addWidget(new ButoaneRepere(anchors_, shown.explanation && !shown.explanation->isEmpty(),
                                     shown.hasVideo(), row->parentWidget()));
}

void ExamScreen::updateActions() {
    RunningTestScreen::updateActions();
    if (QPushButton* next = nextButton())
        next->setEnabled(!session_.busy());
}

QCoro::Task<> ExamScreen::send() {
    const int k = session_.index();
    if (!session_.canSend())
        co_return;
    const QString letters = session_.letters();
    QPointer<ExamScreen> self(this);
    Api& api = AppScope::read(this).api();
    setBusy(true);
    std::optional<AnswerResult> result;
    try {
        const QJsonValue reply = co_await api.post(
            ExamRequests::answers(exam_.id()), ExamRequests::answerBody(session_.question(k).id(), letters));
        result.emplace(reply.toObject());
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        showError(this, error);
        session_.setBusy(false);
        if (endsTheExam(error)) {
            openResult();
            co_return;
        }
        render();
        co_return;
    }
    if (!self)
        co_return;
    session_.accept(k, letters, *result);
    session_.setBusy(false);
    if (result->finished()) {
        openResult();
        co_return;
    }
    if (!session_.revealsAnswers()) {
        const int next = session_.nextOpen();
        if (next < 0) {
            render();
            co_await finish();
            co_return;
        }
        session_.goTo(next);
    }
    render();
}

QCoro::Task<> ExamScreen::finish(bool ask, bool timeUp) {
    QPointer<ExamScreen> self(this);
    if (ask) {
        const bool confirmed = co_await confirmLeave();
        if (!self || !confirmed)
            co_return;
    }
    Api& api = AppScope::read(this).api();
    try {
        co_await api.post(ExamRequests::finish(exam_.id()));
    } catch (const std::exception&) {
        // The result page shows the exam as the service has it either way.
    }
    if (!self)
        co_return;
    if (timeUp)
        showInfo(this, QStringLiteral("Timpul a expirat."));
    openResult();
}

void ExamScreen::openResult() {
    stopCountdown();
    Navigator* navigator = Navigator::of(this);
    // A second way to the end (time-up while an answer was on its way) finds the page replaced.
    if (!navigator || navigator->top() != this)
        return;
    navigator->replace(new ResultScreen(exam_.id(), navigator));
}
