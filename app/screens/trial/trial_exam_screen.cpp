#include "screens/trial/trial_exam_screen.h"

#include "api/api.h"
#include "api/exam_view.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "api/wording.h"
#include "components/common/dialogs.h"
#include "components/common/show_notice.h"
#include "components/common/spinner.h"
#include "components/question_card/carte_intrebare.h"
#include "components/question_card/ecran_ingust.h"
#include "components/question_card/litere.h"
#include "components/question_card/panou_raspuns.h"
#include "components/test_layout/antet_test.h"
#include "components/test_layout/asezare_test.h"
#include "components/test_layout/tablou_test.h"
#include "components/top_actions/top_bar.h"
#include "screens/exam/aratat.h"
#include "screens/exam/exam_rules.h"
#include "screens/exam/exam_top_bar.h"
#include "screens/exam/question_actions.h"
#include "screens/trial/trial_result_screen.h"
#include "state/app_scope.h"
#include "state/navigator.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace std::chrono;

namespace {

const QString kTitle = QStringLiteral("Testul gratuit al zilei");
const QString kChoose =
    QStringLiteral("Alege varianta sau variantele corecte și apasă „Trimite răspunsul”. ");

} // namespace

TrialExamScreen::TrialExamScreen(QJsonObject trial, QWidget* parent, std::shared_ptr<const Clock> clock)
    : QWidget(parent)
    , session_(trial)
    , clock_(std::move(clock)) {
    setObjectName(QStringLiteral("trialExam"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = examTopBar(this, kTitle, [this] { exit(); });
    layout->addWidget(bar_);
    deadline_ = clock_->now().addSecs(qint64(session_.durationMinutes()) * 60);
    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &TrialExamScreen::tick);
    if (session_.count() == 0) {
        layout->addWidget(new Spinner(this), 1, Qt::AlignCenter);
    } else {
        layout_ = new AsezareTest(this);
        layout->addWidget(layout_, 1);
        board_ = new TablouTest({}, this);
    }
    tick();
    timer_.start();
    render();
}

void TrialExamScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setExamTopBarNarrow(bar_, kTitle, ecranIngust(this));
    if (layout_ && ecranIngust(this) != builtNarrow_)
        render();
}

void TrialExamScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        exit();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TrialExamScreen::tick() {
    const milliseconds left(clock_->now().msecsTo(deadline_));
    if (left < 0ms) {
        timer_.stop();
        finish();
        return;
    }
    remaining_ = left;
    if (board_)
        board_->setCelule(cells());
}

QList<CelulaTablou> TrialExamScreen::cells() const {
    std::optional<QString> suffix;
    if (const auto most = session_.maxWrong())
        suffix = QStringLiteral("/ ") + QString::number(*most);
    return {
        {QStringLiteral("Timp rămas"), fmt(remaining_), QColor::fromRgb(timeColour(remaining_))},
        {QStringLiteral("Corecte"), QString::number(session_.correctCount()), QColor::fromRgb(0xFF5CC98A)},
        {QStringLiteral("Greșite"), QString::number(session_.wrongCount()), QColor::fromRgb(0xFFFF8A80),
         suffix},
        {QStringLiteral("Rămase"), QString::number(session_.ramase())},
    };
}

QString TrialExamScreen::note() const {
    const auto letters = session_.sentLetters(session_.index());
    if (session_.scurt()) {
        if (letters)
            return QStringLiteral("Ai răspuns ") + virgule(*letters) +
                   QStringLiteral(
                       ". Apasă „Vezi răspunsul” ca să vezi răspunsul corect, cu explicația și video-ul.");
        return kChoose +
               QStringLiteral("Cu „Vezi răspunsul” vezi pe loc răspunsul corect, cu explicația și video-ul.");
    }
    if (letters)
        return QStringLiteral("Ai răspuns ") + virgule(*letters) +
               QStringLiteral(". Ca la examen, afli ce e corect la sfârșit, cu explicațiile.");
    return kChoose + QStringLiteral("Ca la examen, răspunsurile corecte și explicațiile se văd la sfârșit.");
}

void TrialExamScreen::render() {
    if (!layout_)
        return;
    const int k = session_.index();
    board_->setCelule(cells());
    if (k != builtIndex_ || session_.inchisa(k) != builtClosed_ ||
        session_.revealed(k).has_value() != builtRevealed_ || ecranIngust(this) != builtNarrow_) {
        buildQuestion();
        return;
    }
    QuestionCard::OnChoose choose;
    if (session_.canChoose())
        choose = [this](const QString& letter) {
            session_.alege(letter);
            render();
        };
    const auto shown = session_.revealed(k);
    card_->setAnswerState(shown && !session_.sentLetters(k) ? QSet<QString>() : session_.ales(), choose,
                          shown ? aratat(*shown).correctAnswers : std::nullopt);
    updateActions();
}

void TrialExamScreen::buildQuestion() {
    const int k = session_.index();
    const int n = session_.count();
    builtIndex_ = k;
    builtClosed_ = session_.inchisa(k);
    builtRevealed_ = session_.revealed(k).has_value();
    builtNarrow_ = ecranIngust(this);
    const QString category = session_.category();
    QString subtitle =
        category.isEmpty() ? QString() : QStringLiteral("Categoria ") + category + QStringLiteral(" · ");
    subtitle += QStringLiteral("întrebarea %1 din %2").arg(k + 1).arg(n);
    const QString description =
        session_.scurt()
            ? QStringLiteral("Test gratuit, fără cont: ") +
                  nr(n, QStringLiteral("întrebare"), QStringLiteral("întrebări")) +
                  QStringLiteral(
                      " de examen. Cu „Vezi răspunsul” vezi pe loc răspunsul corect, explicația și video-ul.")
            : QStringLiteral("Testul gratuit al zilei, fără cont: ") +
                  modeDescriptions.value(QStringLiteral("simulare"));
    auto* header = new AntetTest(kTitle, subtitle, description);

    QuestionCard::OnChoose choose;
    if (session_.canChoose())
        choose = [this](const QString& letter) {
            session_.alege(letter);
            render();
        };
    const auto shown = session_.revealed(k);
    const QuestionView question = session_.current();
    std::optional<QString> tag;
    if (!category.isEmpty())
        tag = QStringLiteral("Categoria ") + category;
    auto* card = new CarteIntrebare(
        QStringLiteral("Întrebarea %1 din %2").arg(k + 1).arg(n), tag, std::nullopt, question,
        shown && !session_.sentLetters(k) ? QSet<QString>() : session_.ales(), choose,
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
    in.stareaLui = [this](int q) {
        return session_.inchisa(q) ? StareIntrebare::trimisa : StareIntrebare::neraspunsa;
    };
    in.cheie = k;
    layout_->aseaza(std::move(in));
}

QWidget* TrialExamScreen::panel() const {
    const int k = session_.index();
    PanouRaspuns* panel = nullptr;
    if (const auto shown = session_.revealed(k)) {
        RaspunsAratat answer = aratat(*shown);
        answer.learned = false;
        panel = new PanouRaspuns(answer, !session_.sentLetters(k), std::nullopt, nullptr, nullptr);
    } else {
        panel = new PanouRaspuns(std::nullopt, false, note(), nullptr, nullptr);
    }
    panel->setBoundedHeight(!builtNarrow_);
    return panel;
}

QWidget* TrialExamScreen::actionRow(bool narrow) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    send_ = reveal_ = later_ = clear_ = next_ = result_ = nullptr;
    const TrialActions actions = session_.actions();
    auto addReveal = [&] {
        reveal_ = actionButton(QStringLiteral("reveal"), QStringLiteral("Vezi răspunsul"),
                               ButtonKind::Outlined, QStringLiteral("visibility"), row);
        connect(reveal_, &QPushButton::clicked, this, [this] { vezi(); });
        layout->addWidget(reveal_);
    };
    if (!actions.closed) {
        send_ = actionButton(QStringLiteral("send"),
                             narrow ? QStringLiteral("Trimite") : QStringLiteral("Trimite răspunsul"),
                             ButtonKind::Filled, QStringLiteral("send"), row);
        connect(send_, &QPushButton::clicked, this, [this] { send(); });
        layout->addWidget(send_);
        if (actions.reveal)
            addReveal();
        later_ = actionButton(QStringLiteral("later"),
                              narrow ? QStringLiteral("Mai târziu") : QStringLiteral("Răspund mai târziu"),
                              ButtonKind::Outlined, QString(), row);
        connect(later_, &QPushButton::clicked, this, [this] { mergi(session_.nextOpen()); });
        clear_ = actionButton(QStringLiteral("clear"),
                              narrow ? QStringLiteral("Șterge") : QStringLiteral("Șterge răspunsul"),
                              ButtonKind::Text, QString(), row);
        connect(clear_, &QPushButton::clicked, this, [this] {
            session_.sterge();
            render();
        });
        layout->addWidget(later_);
        layout->addWidget(clear_);
    } else {
        if (actions.next) {
            next_ = actionButton(QStringLiteral("next"), QStringLiteral("Următoarea fără răspuns"),
                                 ButtonKind::Filled, QStringLiteral("arrow_forward"), row);
            connect(next_, &QPushButton::clicked, this, [this] { mergi(session_.nextOpen()); });
            layout->addWidget(next_);
        }
        if (actions.result) {
            result_ = actionButton(QStringLiteral("seeResult"), QStringLiteral("Vezi rezultatul"),
                                   ButtonKind::Filled, QStringLiteral("flag"), row);
            connect(result_, &QPushButton::clicked, this, [this] { finish(); });
            layout->addWidget(result_);
        }
        if (actions.reveal)
            addReveal();
    }
    layout->addStretch(1);
    return row;
}

void TrialExamScreen::updateActions() {
    const TrialActions actions = session_.actions();
    if (send_)
        send_->setEnabled(actions.sendEnabled);
    if (reveal_)
        reveal_->setEnabled(actions.revealEnabled);
    if (later_)
        later_->setEnabled(actions.laterEnabled);
    if (clear_)
        clear_->setEnabled(actions.clearEnabled);
    if (result_)
        result_->setEnabled(actions.resultEnabled);
}

void TrialExamScreen::mergi(int k) {
    session_.mergi(k);
    render();
}

QCoro::Task<> TrialExamScreen::send() {
    const int k = session_.index();
    const QString letters = session_.letters();
    if (letters.isEmpty() || session_.sentLetters(k) || session_.busy())
        co_return;
    QPointer<TrialExamScreen> self(this);
    Api& api = AppScope::read(this).api();
    QJsonObject body;
    body.insert(QStringLiteral("trialToken"), session_.token());
    body.insert(QStringLiteral("questionId"), session_.question(k).id());
    body.insert(QStringLiteral("selected"), letters);
    const QString path = QStringLiteral("/api/trial/answers");
    session_.setBusy(true);
    render();
    bool ended = false;
    try {
        const QJsonValue answer = co_await api.post(path, body);
        if (!self)
            co_return;
        ended = session_.accept(k, letters, readFlag(answer.toObject().value(QLatin1String("correct"))));
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        showError(this, error);
    }
    session_.setBusy(false);
    render();
    if (ended)
        co_await finish();
}

QCoro::Task<> TrialExamScreen::vezi() {
    const int k = session_.index();
    if (session_.revealed(k) || session_.busy())
        co_return;
    QPointer<TrialExamScreen> self(this);
    Api& api = AppScope::read(this).api();
    QJsonObject body;
    body.insert(QStringLiteral("trialToken"), session_.token());
    body.insert(QStringLiteral("questionId"), session_.question(k).id());
    const QString path = QStringLiteral("/api/trial/reveal");
    session_.setBusy(true);
    render();
    try {
        const QJsonValue answer = co_await api.post(path, body);
        if (!self)
            co_return;
        session_.reveal(k, answer.toObject());
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        showError(this, error);
    }
    session_.setBusy(false);
    render();
}

QCoro::Task<> TrialExamScreen::finish() {
    if (finishing_)
        co_return;
    finishing_ = true;
    timer_.stop();
    QPointer<TrialExamScreen> self(this);
    Api& api = AppScope::read(this).api();
    QJsonObject body;
    body.insert(QStringLiteral("trialToken"), session_.token());
    body.insert(QStringLiteral("answers"), session_.answers());
    const QString path = QStringLiteral("/api/trial/finish");
    std::optional<ExamView> result;
    try {
        const QJsonValue answer = co_await api.post(path, body);
        result.emplace(requireObject(answer));
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        finishing_ = false;
        showError(this, error);
        co_return;
    }
    if (!self)
        co_return;
    Navigator* navigator = Navigator::of(this);
    navigator->replace(new TrialResultScreen(std::move(*result), navigator));
}

QCoro::Task<> TrialExamScreen::exit() {
    QPointer<TrialExamScreen> self(this);
    const bool leave =
        co_await confirm(this, QStringLiteral("Ieși din test?"),
                         QStringLiteral("Testul se încheie; întrebările fără răspuns contează ca greșite."),
                         QStringLiteral("Ieși"));
    if (self && leave)
        co_await finish();
}
