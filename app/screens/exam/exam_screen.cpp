#include "screens/exam/exam_screen.h"

#include "api/api_error.h"
#include "api/wording.h"
#include "components/common/dialogs.h"
#include "components/common/show_notice.h"
#include "components/common/spinner.h"
#include "components/question_card/butoane_repere.h"
#include "components/question_card/carte_intrebare.h"
#include "components/question_card/ecran_ingust.h"
#include "components/question_card/litere.h"
#include "components/question_card/panou_raspuns.h"
#include "components/question_card/repere_raspuns.h"
#include "components/test_layout/antet_test.h"
#include "components/test_layout/asezare_test.h"
#include "components/test_layout/tablou_test.h"
#include "components/top_actions/top_bar.h"
#include "screens/exam/aratat.h"
#include "screens/exam/exam_rules.h"
#include "screens/exam/exam_top_bar.h"
#include "screens/exam/question_actions.h"
#include "screens/exam/result_screen.h"
#include "state/app_scope.h"
#include "state/navigator.h"

#include <QHBoxLayout>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace std::chrono;

namespace {

const QString kNoteSent =
    QStringLiteral(". La simulare, ca la examen, afli ce e corect la sfârșit, pe pagina rezultatului.");
const QString kNoteReveals = QStringLiteral("Alege varianta sau variantele corecte și apasă „Trimite "
                                            "răspunsul”. Aici apar apoi răspunsul corect și explicația.");
const QString kNoteAtEnd =
    QStringLiteral("Alege varianta sau variantele corecte și apasă „Trimite răspunsul”. La "
                   "simulare, ca la examen, răspunsurile corecte și explicațiile se văd la sfârșit.");

bool endsTheExam(const std::exception& error) {
    const auto* refused = dynamic_cast<const ApiError*>(&error);
    return refused && (refused->message().contains(QLatin1String("Timpul")) ||
                       refused->message().contains(QLatin1String("terminat")));
}

} // namespace

ExamScreen::ExamScreen(ExamView exam, QWidget* parent, std::shared_ptr<const Clock> clock)
    : QWidget(parent)
    , exam_(std::move(exam))
    , modeName_(modeNames.value(exam_.mode(), exam_.mode()))
    , session_(exam_)
    , clock_(std::move(clock))
    , anchors_(new RepereRaspuns(this)) {
    setObjectName(QStringLiteral("examScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = examTopBar(this, modeName_, [this] { leave(); });
    layout->addWidget(bar_);
    if (session_.count() == 0) {
        layout->addWidget(new Spinner(this), 1, Qt::AlignCenter);
        return;
    }
    layout_ = new AsezareTest(this);
    layout->addWidget(layout_, 1);
    board_ = new TablouTest({}, this);

    if (const auto duration = exam_.duration(); duration && exam_.startedAt()) {
        const QDateTime now = clock_->now();
        localDeadline_ = now.addMSecs(timeLeftAtStart(*exam_.startedAt(), *duration, now).count());
        timer_.setInterval(1000);
        connect(&timer_, &QTimer::timeout, this, &ExamScreen::tick);
        tick();
        timer_.start();
    }
    render();
}

ExamScreen::~ExamScreen() = default;

void ExamScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setExamTopBarNarrow(bar_, modeName_, ecranIngust(this));
    if (layout_ && ecranIngust(this) != builtNarrow_)
        render();
}

// A back request of the window (Escape) is the same as "Ieși din test".
void ExamScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<> ExamScreen::leave() {
    return finish(true);
}

void ExamScreen::tick() {
    const milliseconds left(clock_->now().msecsTo(localDeadline_));
    if (left < 0ms) {
        timer_.stop();
        finish(false, true);
        return;
    }
    remaining_ = left;
    if (board_)
        board_->setCelule(cells());
}

QList<CelulaTablou> ExamScreen::cells() const {
    QList<CelulaTablou> out;
    if (remaining_)
        out.append(
            {QStringLiteral("Timp rămas"), fmt(*remaining_), QColor::fromRgb(timeColour(*remaining_))});
    out.append(
        {QStringLiteral("Corecte"), QString::number(session_.correctCount()), QColor::fromRgb(0xFF5CC98A)});
    std::optional<QString> suffix;
    if (const auto most = exam_.maxWrong())
        suffix = QStringLiteral("/ ") + QString::number(*most);
    out.append({QStringLiteral("Greșite"), QString::number(session_.wrongCount()),
                QColor::fromRgb(0xFFFF8A80), suffix});
    out.append({QStringLiteral("Rămase"), QString::number(session_.ramase())});
    return out;
}

StareIntrebare ExamScreen::stare(int k) const {
    if (!session_.sent(k))
        return StareIntrebare::neraspunsa;
    const auto shown = session_.shown(k);
    const QJsonValue correct = shown ? shown->value(QLatin1String("correct")) : QJsonValue();
    if (!correct.isBool())
        return StareIntrebare::trimisa;
    return correct.toBool() ? StareIntrebare::corecta : StareIntrebare::gresita;
}

QString ExamScreen::note() const {
    if (const auto letters = session_.sentLetters(session_.index()))
        return QStringLiteral("Ai răspuns ") + virgule(*letters) + kNoteSent;
    return session_.revealsAnswers() ? kNoteReveals : kNoteAtEnd;
}

void ExamScreen::render() {
    if (!layout_)
        return;
    const bool narrow = ecranIngust(this);
    board_->setCelule(cells());
    if (session_.index() != builtIndex_ || session_.sent(session_.index()) != builtSent_ ||
        narrow != builtNarrow_) {
        buildQuestion();
        return;
    }
    const auto shown = session_.shown(session_.index());
    QuestionCard::OnChoose choose;
    if (session_.canChoose())
        choose = [this](const QString& letter) {
            session_.alege(letter);
            render();
        };
    card_->setAnswerState(session_.ales(), choose,
                          shown ? aratat(*shown).correctAnswers : std::optional<QString>());
    updateActions();
}

void ExamScreen::buildQuestion() {
    const int k = session_.index();
    const int n = session_.count();
    builtIndex_ = k;
    builtSent_ = session_.sent(k);
    builtNarrow_ = ecranIngust(this);
    const QString position = QStringLiteral("întrebarea %1 din %2").arg(k + 1).arg(n);
    const QString description = modeDescriptions.value(exam_.mode());
    auto* header = new AntetTest(
        modeName_, QStringLiteral("Categoria ") + exam_.category() + QStringLiteral(" · ") + position,
        description.isEmpty() ? std::nullopt : std::optional(description));
    const auto shown = session_.shown(k);
    QuestionCard::OnChoose choose;
    if (session_.canChoose())
        choose = [this](const QString& letter) {
            session_.alege(letter);
            render();
        };
    const QuestionView question = session_.current().question();
    auto* card = new CarteIntrebare(
        QStringLiteral("Întrebarea %1 din %2").arg(k + 1).arg(n),
        QStringLiteral("Categoria ") + exam_.category(), std::nullopt, question, session_.ales(), choose,
        shown ? aratat(*shown).correctAnswers : std::nullopt, actionRow(builtNarrow_));
    card_ = card;
    updateActions();

    AsezareTest::Intrari in;
    in.antet = header;
    in.tablou = board_;
    in.carte = card;
    in.carteCuPoza = !question.imageUrl().value_or(QString()).isEmpty();
    in.panou = panel();
    in.count = n;
    in.index = k;
    in.mergiLa = [this](int to) { mergi(to); };
    in.stareaLui = [this](int q) { return stare(q); };
    in.cheie = k;
    layout_->aseaza(std::move(in));
}

QWidget* ExamScreen::panel() const {
    PanouRaspuns* panel = nullptr;
    if (const auto shown = session_.shown(session_.index())) {
        RaspunsAratat answer = aratat(*shown);
        answer.learned = false;
        panel = new PanouRaspuns(answer, false, std::nullopt, nullptr, anchors_);
    } else {
        panel = new PanouRaspuns(std::nullopt, false, note(), nullptr, nullptr);
    }
    panel->setBoundedHeight(!builtNarrow_);
    return panel;
}

QWidget* ExamScreen::actionRow(bool narrow) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    send_ = later_ = clear_ = next_ = nullptr;
    if (!session_.sent(session_.index())) {
        send_ = actionButton(QStringLiteral("send"),
                             narrow ? QStringLiteral("Trimite") : QStringLiteral("Trimite răspunsul"),
                             ButtonKind::Filled, QStringLiteral("send"), row);
        connect(send_, &QPushButton::clicked, this, [this] { answer(); });
        later_ = actionButton(QStringLiteral("later"),
                              narrow ? QStringLiteral("Mai târziu") : QStringLiteral("Răspund mai târziu"),
                              ButtonKind::Outlined, QString(), row);
        connect(later_, &QPushButton::clicked, this, [this] { mergi(session_.urmatoareNeraspunsa()); });
        clear_ = actionButton(QStringLiteral("clear"),
                              narrow ? QStringLiteral("Șterge") : QStringLiteral("Șterge răspunsul"),
                              ButtonKind::Text, QString(), row);
        connect(clear_, &QPushButton::clicked, this, [this] {
            session_.sterge();
            render();
        });
        layout->addWidget(send_);
        layout->addWidget(later_);
        layout->addWidget(clear_);
    } else {
        const ExamActions actions = session_.actions();
        if (actions.next) {
            next_ = actionButton(QStringLiteral("next"),
                                 session_.revealsAnswers() ? QStringLiteral("Următoarea întrebare")
                                                           : QStringLiteral("Următoarea fără răspuns"),
                                 ButtonKind::Filled, QStringLiteral("arrow_forward"), row);
            connect(next_, &QPushButton::clicked, this, [this] { mergi(session_.urmatoareNeraspunsa()); });
            layout->addWidget(next_);
        }
        if (actions.anchors) {
            const RaspunsAratat shown = aratat(*session_.shown(session_.index()));
            layout->addWidget(new ButoaneRepere(anchors_, shown.explanation && !shown.explanation->isEmpty(),
                                                shown.video && !shown.video->isEmpty(), row));
        }
    }
    layout->addStretch(1);
    return row;
}

void ExamScreen::updateActions() {
    const ExamActions actions = session_.actions();
    if (send_)
        send_->setEnabled(actions.sendEnabled);
    if (later_)
        later_->setEnabled(actions.laterEnabled);
    if (clear_)
        clear_->setEnabled(actions.clearEnabled);
    if (next_)
        next_->setEnabled(!session_.busy());
}

void ExamScreen::mergi(int k) {
    session_.mergi(k);
    render();
}

QCoro::Task<> ExamScreen::answer() {
    const int k = session_.index();
    const QString letters = session_.letters();
    if (letters.isEmpty() || session_.sent(k) || session_.busy())
        co_return;
    QPointer<ExamScreen> self(this);
    Api& api = AppScope::read(this).api();
    QJsonObject body;
    body.insert(QStringLiteral("questionId"), session_.question(k).question().id());
    body.insert(QStringLiteral("selected"), letters);
    const QString path = QStringLiteral("/api/exams/%1/answers").arg(exam_.id());
    session_.setBusy(true);
    render();
    std::optional<AnswerResult> result;
    try {
        const QJsonValue reply = co_await api.post(path, body);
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
        const int next = session_.urmatoareNeraspunsa();
        if (next < 0) {
            render();
            co_await finish();
            co_return;
        }
        session_.mergi(next);
    }
    render();
}

QCoro::Task<> ExamScreen::finish(bool ask, bool timeUp) {
    QPointer<ExamScreen> self(this);
    if (ask) {
        const bool confirmed = co_await confirm(
            this, QStringLiteral("Ieși din test?"),
            QStringLiteral("Testul se încheie; întrebările fără răspuns contează ca greșite."),
            QStringLiteral("Ieși"));
        if (!self || !confirmed)
            co_return;
    }
    Api& api = AppScope::read(this).api();
    const QString path = QStringLiteral("/api/exams/%1/finish").arg(exam_.id());
    try {
        co_await api.post(path);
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
    timer_.stop();
    Navigator* navigator = Navigator::of(this);
    // A second way to the end (time-up while an answer was on its way) finds the page replaced.
    if (!navigator || navigator->top() != this)
        return;
    navigator->replace(new ResultScreen(exam_.id(), navigator));
}
