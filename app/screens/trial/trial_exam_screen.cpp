/*
 * Runs the guest test from its first question to the result page. The constructor starts a
 * countdown from the test's own length; each answer is then posted, and the verdict is booked in
 * session_, which decides which buttons are offered and whether the test is over. The clock
 * running out, the result button, a confirmed leave and an answer that ends the test all lead to
 * finish(), which posts the answers together and swaps in the result. Requests are coroutines, so
 * each checks a QPointer before touching the page again.
 */
#include "screens/trial/trial_exam_screen.h"

#include "api/answer_result.h"
#include "api/api.h"
#include "api/exam_view.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "api/trial_requests.h"
#include "api/wording.h"
#include "components/common/show_notice.h"
#include "screens/running_test/question_actions.h"
#include "screens/trial/trial_result_screen.h"
#include "state/app_scope.h"
#include "ui/navigator.h"

#include <QBoxLayout>
#include <QPushButton>

using namespace std::chrono;

namespace {

const QString kTitle = QStringLiteral("Testul gratuit al zilei");
const QString kChoose =
    QStringLiteral("Alege varianta sau variantele corecte și apasă „Trimite răspunsul”. ");

} // namespace

TrialExamScreen::TrialExamScreen(QJsonObject trial, QWidget* parent, std::shared_ptr<const Clock> clock)
    : RunningTestScreen(kTitle, std::move(clock), parent)
    , session_(trial) {
    setObjectName(QStringLiteral("trialExam"));
    showSession(session_, setup());
    // The parameter clock has already been moved into the base class and hides the method of that
    // name, hence this->clock(). Minutes are widened before multiplying; a 30 minute test ends 30
    // * 60 = 1800 seconds from now.
    startCountdown(this->clock().now().addSecs(qint64(session_.durationMinutes()) * 60), 0ms);
    render();
}

void TrialExamScreen::timeUp() {
    finish();
}

RunningTestScreen::Setup TrialExamScreen::setup() const {
    Setup setup;
    if (!session_.category().isEmpty())
        setup.category = QStringLiteral("Categoria ") + session_.category();
    // These texts must agree with session_.actions(): the reveal button exists only on a short
    // test, so only there is it mentioned.
    if (session_.isShort()) {
        setup.description =
            QStringLiteral("Test gratuit, fără cont: ") +
            nr(session_.count(), QStringLiteral("întrebare"), QStringLiteral("întrebări")) +
            QStringLiteral(
                " de examen. Cu „Vezi răspunsul” vezi pe loc răspunsul corect, explicația și video-ul.");
        setup.sentNote = QStringLiteral(
            ". Apasă „Vezi răspunsul” ca să vezi răspunsul corect, cu explicația și video-ul.");
        setup.openNote =
            kChoose +
            QStringLiteral("Cu „Vezi răspunsul” vezi pe loc răspunsul corect, cu explicația și video-ul.");
    } else {
        setup.description = QStringLiteral("Testul gratuit al zilei, fără cont: ") +
                            modeDescriptions.value(QStringLiteral("simulare"));
        setup.sentNote = QStringLiteral(". Ca la examen, afli ce e corect la sfârșit, cu explicațiile.");
        setup.openNote =
            kChoose + QStringLiteral("Ca la examen, răspunsurile corecte și explicațiile se văd la sfârșit.");
    }
    return setup;
}

// Open: "Vezi răspunsul" after "Trimite răspunsul" on a short test. Closed: "Vezi rezultatul" once
// nothing is left open, and "Vezi răspunsul" while the answer is not shown.
void TrialExamScreen::addActions(QBoxLayout* row, bool closed) {
    // The row is built anew, so the old buttons are forgotten first; one that is not offered this
    // time stays null and updateActions() passes over it.
    reveal_ = result_ = nullptr;
    const TrialActions actions = session_.actions();
    if (closed && actions.result) {
        result_ = actionButton(QStringLiteral("seeResult"), QStringLiteral("Vezi rezultatul"),
                               ButtonKind::Filled, QStringLiteral("flag"), row->parentWidget());
        connect(result_, &QPushButton::clicked, this, [this] { finish(); });
        row->addWidget(result_);
    }
    if (actions.reveal) {
        reveal_ = actionButton(QStringLiteral("reveal"), QStringLiteral("Vezi răspunsul"),
                               ButtonKind::Outlined, QStringLiteral("visibility"), row->parentWidget());
        connect(reveal_, &QPushButton::clicked, this, [this] { revealAnswer(); });
        row->addWidget(reveal_);
    }
}

void TrialExamScreen::updateActions() {
    RunningTestScreen::updateActions();
    const TrialActions actions = session_.actions();
    if (reveal_)
        reveal_->setEnabled(actions.revealEnabled);
    if (result_)
        result_->setEnabled(actions.resultEnabled);
}

QCoro::Task<> TrialExamScreen::send() {
    // Index and letters are taken before the request, so the verdict is booked on the question
    // that was asked even if the current one has changed by then.
    const int k = session_.index();
    if (!session_.canSend())
        co_return;
    const QString letters = session_.letters();
    QPointer<TrialExamScreen> self(this);
    Api& api = AppScope::read(this).api();
    setBusy(true);
    bool ended = false;
    try {
        const QJsonValue answer = co_await api.post(
            TrialRequests::kAnswers,
            TrialRequests::answerBody(session_.token(), session_.question(k).id(), letters));
        if (!self)
            co_return;
        // Not reached when the request fails, so the session then holds no record of this answer.
        ended = session_.accept(k, letters, AnswerResult(answer.toObject()).correct());
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        showError(this, error);
    }
    setBusy(false);
    if (ended)
        co_await finish();
}

QCoro::Task<> TrialExamScreen::revealAnswer() {
    const int k = session_.index();
    // No sent answer is needed here; a solution already stored or a request under way ends the
    // call before anything is posted.
    if (session_.revealed(k) || session_.busy())
        co_return;
    QPointer<TrialExamScreen> self(this);
    Api& api = AppScope::read(this).api();
    setBusy(true);
    try {
        const QJsonValue answer = co_await api.post(
            TrialRequests::kReveal, TrialRequests::questionBody(session_.token(), session_.question(k).id()));
        if (!self)
            co_return;
        session_.reveal(k, answer.toObject());
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        showError(this, error);
    }
    setBusy(false);
}

QCoro::Task<> TrialExamScreen::finish() {
    if (finishing_)
        co_return;
    // Set before the first await, so the clock, a click and a last answer coming close together
    // still start one finish request.
    finishing_ = true;
    stopCountdown();
    QPointer<TrialExamScreen> self(this);
    Api& api = AppScope::read(this).api();
    QJsonObject body;
    body.insert(QStringLiteral("trialToken"), session_.token());
    body.insert(QStringLiteral("answers"), session_.answers());
    std::optional<ExamView> result;
    try {
        const QJsonValue answer = co_await api.post(TrialRequests::kFinish, body);
        result.emplace(requireObject(answer));
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        // Cleared so that finish() can be started again; the sent answers are still in session_.
        finishing_ = false;
        showError(this, error);
        co_return;
    }
    if (!self)
        co_return;
    Navigator* navigator = Navigator::of(this);
    navigator->replace(new TrialResultScreen(std::move(*result), navigator));
}

// Leaving does not drop the test: once confirmed, it is finished with the answers sent so far and
// the guest sees the result. The page may be gone by the time the dialog is answered, hence the
// check on self.
QCoro::Task<> TrialExamScreen::leave() {
    QPointer<TrialExamScreen> self(this);
    const bool confirmed = co_await confirmLeave();
    if (self && confirmed)
        co_await finish();
}
