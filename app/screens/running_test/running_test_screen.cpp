#include "screens/running_test/running_test_screen.h"

#include "components/common/dialogs.h"
#include "components/common/spinner.h"
#include "components/question_card/carte_intrebare.h"
#include "components/question_card/ecran_ingust.h"
#include "components/question_card/litere.h"
#include "components/question_card/panou_raspuns.h"
#include "components/test_layout/antet_test.h"
#include "components/test_layout/asezare_test.h"
#include "components/test_layout/tablou_test.h"
#include "components/top_actions/top_bar.h"
#include "screens/running_test/exam_rules.h"
#include "screens/running_test/exam_top_bar.h"
#include "screens/running_test/question_actions.h"
#include "screens/running_test/question_session.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

using namespace std::chrono;

RunningTestScreen::RunningTestScreen(const QString& title, std::shared_ptr<const Clock> clock,
                                     QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , clock_(std::move(clock)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = examTopBar(this, title_, [this] { leave(); });
    layout->addWidget(bar_);
    timer_.setInterval(1s);
    connect(&timer_, &QTimer::timeout, this, &RunningTestScreen::tick);
}

void RunningTestScreen::showSession(QuestionSession& session, Setup setup) {
    session_ = &session;
    setup_ = std::move(setup);
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    if (session.count() == 0) {
        layout->addWidget(new Spinner(this), 1, Qt::AlignCenter);
        return;
    }
    layout_ = new AsezareTest(this);
    layout->addWidget(layout_, 1);
    board_ = new TablouTest({}, this);
}

void RunningTestScreen::startCountdown(const QDateTime& deadline, std::optional<milliseconds> before) {
    deadline_ = deadline;
    remaining_ = before;
    tick();
    timer_.start();
}

void RunningTestScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    setExamTopBarNarrow(bar_, title_, ecranIngust(this));
    if (layout_ && ecranIngust(this) != built_.narrow)
        render();
}

// A back request of the window (Escape) is the same as "Ieși din test".
void RunningTestScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        leave();
        return;
    }
    QWidget::keyPressEvent(event);
}

QCoro::Task<bool> RunningTestScreen::confirmLeave() {
    // The result counts the unanswered questions apart, neither right nor wrong: say that here.
    return confirm(this, QStringLiteral("Ieși din test?"),
                   QStringLiteral("Testul se încheie; întrebările fără răspuns nu se numără la corecte și "
                                  "apar la rezultat ca fără răspuns."),
                   QStringLiteral("Ieși"));
}

void RunningTestScreen::tick() {
    const milliseconds left(clock_->now().msecsTo(deadline_));
    if (left < 0ms) {
        timer_.stop();
        timeUp();
        return;
    }
    remaining_ = left;
    if (board_)
        board_->setCells(cells());
}

QList<CelulaTablou> RunningTestScreen::cells() const {
    QList<CelulaTablou> out;
    if (remaining_)
        out.append(
            {QStringLiteral("Timp rămas"), fmt(*remaining_), QColor::fromRgb(timeColour(*remaining_))});
    out.append(
        {QStringLiteral("Corecte"), QString::number(session_->correctCount()), QColor::fromRgb(0xFF5CC98A)});
    std::optional<QString> suffix;
    if (const auto most = session_->maxWrong())
        suffix = QStringLiteral("/ ") + QString::number(*most);
    out.append({QStringLiteral("Greșite"), QString::number(session_->wrongCount()),
                QColor::fromRgb(0xFFFF8A80), suffix});
    out.append({QStringLiteral("Rămase"), QString::number(session_->remaining())});
    return out;
}

RunningTestScreen::Built RunningTestScreen::buildKey() const {
    const int k = session_->index();
    return {k, session_->closed(k), session_->revealed(k).has_value(), ecranIngust(this)};
}

std::function<void(const QString&)> RunningTestScreen::chooser() {
    if (!session_->canChoose())
        return {};
    return [this](const QString& letter) {
        session_->choose(letter);
        render();
    };
}

std::optional<QString> RunningTestScreen::correctAnswers() const {
    const auto shown = session_->revealed(session_->index());
    return shown ? shown->correctAnswers : std::nullopt;
}

void RunningTestScreen::render() {
    if (!layout_)
        return;
    board_->setCells(cells());
    if (buildKey() != built_) {
        buildQuestion();
        return;
    }
    card_->setAnswerState(session_->chosen(), chooser(), correctAnswers());
    updateActions();
}

void RunningTestScreen::buildQuestion() {
    const int k = session_->index();
    const int n = session_->count();
    built_ = buildKey();
    const std::optional<QString>& category = setup_.category;
    const QString position = QStringLiteral("întrebarea %1 din %2").arg(k + 1).arg(n);
    const QString subtitle = category ? *category + QStringLiteral(" · ") + position : position;
    if (header_)
        header_->setTexts(title_, subtitle, setup_.description);
    else
        header_ = new AntetTest(title_, subtitle, setup_.description);
    const QuestionView question = session_->current();
    const QString heading = QStringLiteral("Întrebarea %1 din %2").arg(k + 1).arg(n);
    if (card_)
        card_->setQuestion(heading, category, std::nullopt, question, session_->chosen(), chooser(),
                           correctAnswers(), actionRow(built_.narrow));
    else
        card_ = new CarteIntrebare(heading, category, std::nullopt, question, session_->chosen(), chooser(),
                                   correctAnswers(), actionRow(built_.narrow));
    updateActions();

    AsezareTest::Inputs in;
    in.header = header_;
    in.board = board_;
    in.card = card_;
    in.cardHasPicture = !question.imageUrl().value_or(QString()).isEmpty();
    PanouRaspuns* const previous = panel_;
    PanouRaspuns* const previousNote = notePanel_;
    panel_ = panel();
    in.panel = panel_;
    in.count = n;
    in.index = k;
    in.goTo = [this](int to) { goTo(to); };
    in.stateOf = [this](int q) { return stateOf(q); };
    in.key = k;
    in.primary = send_ ? send_.data() : next_.data();
    layout_->setInputs(std::move(in));
    // The layout has put the replaced panels aside: a shown answer gets a panel of its own, and
    // open questions share the note panel until its text changes.
    if (previous && previous != panel_ && previous != notePanel_)
        previous->deleteLater();
    if (previousNote && previousNote != notePanel_ && previousNote != previous)
        previousNote->deleteLater();
}

PanouRaspuns* RunningTestScreen::panel() {
    const int k = session_->index();
    PanouRaspuns* panel = nullptr;
    if (const auto shown = session_->revealed(k)) {
        panel = new PanouRaspuns(*shown, !session_->sent(k), std::nullopt, nullptr, setup_.anchors,
                                 {setup_.reports, session_->current().id()});
    } else if (const QString text = note(); notePanel_ && notePanelText_ == text) {
        // Open questions share their note: the panel stays as it is.
        panel = notePanel_;
    } else {
        panel = new PanouRaspuns(std::nullopt, false, text, nullptr, nullptr);
        notePanel_ = panel;
        notePanelText_ = text;
    }
    panel->setBoundedHeight(!built_.narrow);
    return panel;
}

StareIntrebare RunningTestScreen::stateOf(int k) const {
    if (!session_->closed(k))
        return StareIntrebare::neraspunsa;
    const auto shown = session_->revealed(k);
    const std::optional<bool> correct = shown ? shown->correct : std::nullopt;
    if (!setup_.gridVerdicts || !correct)
        return StareIntrebare::trimisa;
    return *correct ? StareIntrebare::corecta : StareIntrebare::gresita;
}

QString RunningTestScreen::note() const {
    if (const auto letters = session_->sentLetters(session_->index()))
        return QStringLiteral("Ai răspuns ") + virgule(*letters) + setup_.sentNote;
    return setup_.openNote;
}

QWidget* RunningTestScreen::actionRow(bool narrow) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    send_ = later_ = clear_ = next_ = nullptr;
    const QuestionActions actions = session_->commonActions();
    if (!actions.closed) {
        send_ = actionButton(QStringLiteral("send"),
                             narrow ? QStringLiteral("Trimite") : QStringLiteral("Trimite răspunsul"),
                             ButtonKind::Filled, QStringLiteral("send"), row);
        connect(send_, &QPushButton::clicked, this, [this] { send(); });
        layout->addWidget(send_);
        addActions(layout, false);
        later_ = actionButton(QStringLiteral("later"),
                              narrow ? QStringLiteral("Mai târziu") : QStringLiteral("Răspund mai târziu"),
                              ButtonKind::Outlined, QString(), row);
        connect(later_, &QPushButton::clicked, this, [this] { goTo(session_->nextOpen()); });
        clear_ = actionButton(QStringLiteral("clear"),
                              narrow ? QStringLiteral("Șterge") : QStringLiteral("Șterge răspunsul"),
                              ButtonKind::Text, QString(), row);
        connect(clear_, &QPushButton::clicked, this, [this] {
            session_->clear();
            render();
        });
        layout->addWidget(later_);
        layout->addWidget(clear_);
    } else {
        if (actions.next) {
            next_ = actionButton(QStringLiteral("next"), setup_.nextLabel, ButtonKind::Filled,
                                 QStringLiteral("arrow_forward"), row);
            connect(next_, &QPushButton::clicked, this, [this] { goTo(session_->nextOpen()); });
            layout->addWidget(next_);
        }
        addActions(layout, true);
    }
    layout->addStretch(1);
    return row;
}

void RunningTestScreen::updateActions() {
    const QuestionActions actions = session_->commonActions();
    if (send_)
        send_->setEnabled(actions.sendEnabled);
    if (later_)
        later_->setEnabled(actions.laterEnabled);
    if (clear_)
        clear_->setEnabled(actions.clearEnabled);
}

void RunningTestScreen::setBusy(bool busy) {
    session_->setBusy(busy);
    render();
}

void RunningTestScreen::goTo(int k) {
    session_->goTo(k);
    render();
}
