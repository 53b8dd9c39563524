/*
 * Runs the question-by-question cycle on one widget. State lives in steps_, index_, busy_ and
 * loadError_; changes reach the screen through render(), which picks the body, rebuilds the
 * current step if its built_ key changed, and refreshes the buttons. A subclass starts load(),
 * whose take callback appends steps; verify() later sends the ticked letters through sendAnswer(),
 * stores the verdict in the step and tells accepted(). Both coroutines raise busy_ before waiting
 * and check afterwards that the page still exists.
 */
#include "screens/learning/step_page.h"

#include "components/common/error_text.h"
#include "components/common/show_notice.h"
#include "components/common/spinner.h"
#include "components/design/buton_tema.h"
#include "components/design/icon.h"
#include "components/question_card/butoane_repere.h"
#include "components/question_card/carte_intrebare.h"
#include "components/question_card/ecran_ingust.h"
#include "components/question_card/litere.h"
#include "components/question_card/panou_raspuns.h"
#include "components/question_card/repere_raspuns.h"
#include "components/question_card/ton_carte.h"
#include "components/test_layout/antet_test.h"
#include "components/test_layout/asezare_test.h"
#include "components/test_layout/tablou_test.h"
#include "components/top_actions/top_bar.h"
#include "screens/running_test/question_actions.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
constexpr int kNarrowBarHeight = 46;
} // namespace

StepPage::StepPage(const QString& title, const QString& category, Exit exit, QWidget* parent)
    : QWidget(parent)
    , title_(title)
    , category_(category)
    , exit_(std::move(exit))
    , anchors_(new RepereRaspuns(this)) {
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(0);
    bar_ = new TopBar(title_, this);
    exitButton_ = new QPushButton(exit_.wide, bar_);
    exitButton_->setObjectName(QStringLiteral("exitSteps"));
    exitButton_->setProperty("variant", QStringLiteral("text"));
    exitButton_->setCursor(Qt::PointingHandCursor);
    Icon::apply(exitButton_, QStringLiteral("arrow_back"), QPalette::Highlight, 20);
    connect(exitButton_, &QPushButton::clicked, this, [this] { Navigator::of(this)->close(this); });
    bar_->setLeading(exitButton_);
    bar_->addAction(new ButonTema(bar_));
    column_->addWidget(bar_);
    updateBar();
}

void StepPage::updateBar() {
    const bool narrow = ecranIngust(this);
    exitButton_->setText(narrow ? exit_.narrow : exit_.wide);
    exitButton_->setFixedWidth(narrow ? exit_.narrowWidth : exit_.wideWidth);
    bar_->setFixedHeight(narrow ? kNarrowBarHeight : TopBar::kHeight);
    bar_->setTitle(narrow ? QString() : title_);
}

void StepPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    updateBar();
    // Without layout_ there is no step to rebuild, and a resize that stays on the same side of the
    // narrow limit only touches the bar.
    if (layout_ && ecranIngust(this) != built_.narrow)
        render();
}

QCoro::Task<> StepPage::load(std::function<QCoro::Task<QJsonValue>()> request,
                             std::function<void(const QJsonValue&)> take) {
    // The page can be closed while the request runs; the pointer turns null then, and members must
    // not be touched after the wait until it has been checked.
    QPointer<StepPage> self(this);
    busy_ = true;
    loadError_.reset();
    render();
    try {
        // request lives in this coroutine's frame as a by-value parameter, so a lambda coroutine
        // it holds can use its captures until the reply arrives.
        const QJsonValue answer = co_await request();
        if (!self)
            co_return;
        take(answer);
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        loadError_ = errorText(error);
    }
    busy_ = false;
    render();
}

// Does not render: load() does so once take() returns, so take() may append several steps in a
// row. With show false index_ stays, and the user remains on the current step.
void StepPage::append(const QuestionView& question, bool show) {
    steps_.append({question, {}, std::nullopt});
    if (show)
        index_ = steps_.size() - 1;
}

void StepPage::advance() {
    if (index_ < steps_.size() - 1)
        goTo(index_ + 1);
    else
        atEnd();
}

void StepPage::goTo(int k) {
    // Clamped to existing steps: with 3 steps, 7 becomes 2; with none, the inner max keeps the
    // upper bound at 0 instead of -1, as std::clamp needs it no lower than the lower bound.
    index_ = std::clamp(k, 0, std::max(0, int(steps_.size()) - 1));
    render();
}

QString StepPage::heading(int n) const {
    return QStringLiteral("Întrebarea %1").arg(n);
}

QString StepPage::subtitle() const {
    return QStringLiteral("Categoria %1 · întrebarea %2").arg(category_).arg(index_ + 1);
}

void StepPage::render() {
    // A load error hides even existing steps. The spinner shows only while there are none, so
    // fetching a further question leaves the current one on screen with its buttons disabled.
    if (loadError_)
        showBody(Body::Error);
    else if (!steps_.isEmpty())
        showBody(Body::Steps);
    else
        showBody(busy_ ? Body::Spinner : Body::Empty);
    if (body_ != Body::Steps)
        return;
    board_->setCells(cells());
    const Step& step = steps_.at(index_);
    const bool last = index_ == steps_.size() - 1;
    // Decides whether the step is rebuilt. Ticking a letter at index 2 on a wide window leaves {2,
    // false, false, false} as it was, so only the card's answer state is refreshed; a verdict
    // turns answered true and refills header, card and panel.
    const Built key{index_, step.shown.has_value(), step.shown && last && doneText().has_value(),
                    ecranIngust(this)};
    if (key != built_) {
        // Stored first, because fillPanel() reads built_.narrow.
        built_ = key;
        buildStep();
    } else {
        // The chooser is passed again because busy_ is not in the key, yet it decides whether
        // letters can be ticked.
        card_->setAnswerState(step.selected, chooser(), correctAnswers());
    }
    updateActions();

    AsezareTest::Inputs in;
    in.header = header_;
    in.board = board_;
    in.card = card_;
    in.cardHasPicture = !step.question.imageUrl().value_or(QString()).isEmpty();
    in.panel = panel_;
    in.count = steps_.size();
    in.index = index_;
    in.goTo = [this](int k) { goTo(k); };
    in.stateOf = [this](int k) { return stateOf(k); };
    // Going past the last step is offered only once it is answered, so an open question holds back
    // the next fetch.
    if (step.shown && last && canFetchMore())
        in.afterLast = [this] { atEnd(); };
    in.key = index_;
    if (!step.shown)
        in.primary = verify_;
    else if (!built_.done)
        in.primary = next_;
    layout_->setInputs(std::move(in));
}

QuestionCard::OnChoose StepPage::chooser() {
    // No callback while a request runs or after the verdict, so the ticks stay what was sent.
    if (busy_ || steps_.at(index_).shown)
        return {};
    return [this](const QString& letter) {
        // remove() returns false when the letter was not ticked, which makes this a toggle: A on
        // {B} gives {A, B}, A again gives {B}. index_ is read at the click, not captured.
        QSet<QString>& picked = steps_[index_].selected;
        if (!picked.remove(letter))
            picked.insert(letter);
        render();
    };
}

std::optional<QString> StepPage::correctAnswers() const {
    const Step& step = steps_.at(index_);
    return step.shown ? step.shown->correctAnswers : std::nullopt;
}

void StepPage::showBody(Body body) {
    // Keeps the widget when the kind is unchanged. A second load error still gets its own text,
    // since load() clears the error and renders another body first.
    if (body == body_)
        return;
    body_ = body;
    // Deferred, because render() may be running inside a signal from a button in this very body.
    if (bodyWidget_)
        bodyWidget_->deleteLater();
    layout_ = nullptr;
    board_ = nullptr;
    header_ = nullptr;
    card_ = nullptr;
    actions_ = nullptr;
    panel_ = nullptr;
    // Matches no real step, with index -1, so the next render() of a step has to call buildStep()
    // and fill the pointers cleared above.
    built_ = {};
    switch (body) {
    case Body::None:
        bodyWidget_ = nullptr;
        return;
    case Body::Error: {
        auto* error = new ErrorText(*loadError_);
        error->setAlignment(Qt::AlignCenter);
        error->setWordWrap(true);
        bodyWidget_ = error;
        break;
    }
    case Body::Steps:
        layout_ = new AsezareTest;
        board_ = new TablouTest({}, layout_);
        bodyWidget_ = layout_;
        column_->addWidget(layout_, 1);
        layout_->show();
        return;
    case Body::Spinner:
        bodyWidget_ = new Spinner;
        break;
    case Body::Empty: {
        auto* text = new PlainLabel(emptyText());
        text->setObjectName(QStringLiteral("emptyText"));
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        bodyWidget_ = text;
        break;
    }
    }
    column_->addWidget(bodyWidget_, 1, Qt::AlignCenter);
    // Shown now rather than when the layout gets to it, so the page is complete as it is drawn.
    bodyWidget_->show();
}

void StepPage::buildStep() {
    const Step& step = steps_.at(index_);
    const std::optional<QString> tag = QStringLiteral("Categoria ") + category_;
    if (header_)
        header_->setTexts(title_, subtitle(), description());
    else
        header_ = new AntetTest(title_, subtitle(), description());
    // A later step reuses the card and its action row; only a new card calls actionRow(), which
    // also sets the button pointers updateActions() uses.
    if (card_)
        card_->setQuestion(heading(index_ + 1), tag, std::nullopt, step.question, step.selected, chooser(),
                           correctAnswers(), actions_);
    else
        card_ = new CarteIntrebare(heading(index_ + 1), tag, std::nullopt, step.question, step.selected,
                                   chooser(), correctAnswers(), actionRow());
    fillPanel();
}

QWidget* StepPage::actionRow() {
    actions_ = new QWidget;
    auto* layout = new QHBoxLayout(actions_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    verify_ = actionButton(QStringLiteral("verify"), QStringLiteral("Verifică"), ButtonKind::Filled,
                           QStringLiteral("check"), actions_);
    connect(verify_, &QPushButton::clicked, this, [this] { verify(); });
    clear_ = actionButton(QStringLiteral("clear"), QStringLiteral("Șterge răspunsul"), ButtonKind::Text,
                          QString(), actions_);
    connect(clear_, &QPushButton::clicked, this, [this] {
        steps_[index_].selected.clear();
        render();
    });
    next_ = actionButton(QStringLiteral("next"), nextLabel(), ButtonKind::Filled,
                         QStringLiteral("arrow_forward"), actions_);
    connect(next_, &QPushButton::clicked, this, [this] { advance(); });
    done_ = new PlainLabel(actions_);
    done_->setObjectName(QStringLiteral("doneText"));
    done_->setWordWrap(true);
    done_->setStyleSheet(
        QStringLiteral("color: %1; font-weight: 600;").arg(TonCarte::of(this).green().name()));
    anchorButtons_ = new ButoaneRepere(anchors_, false, false, actions_);
    layout->addWidget(verify_);
    layout->addWidget(clear_);
    layout->addWidget(next_);
    layout->addWidget(done_, 1);
    layout->addWidget(anchorButtons_);
    layout->addStretch(1);
    return actions_;
}

void StepPage::fillPanel() {
    const Step& step = steps_.at(index_);
    // The hint before the answer is checked, the answer after; one panel refilled for every step.
    std::optional<QString> note;
    RepereRaspuns* anchors = nullptr;
    ReportTarget report;
    if (step.shown) {
        anchors = anchors_;
        report = {&AppScope::read(this).api(), step.question.id()};
    } else {
        note = hint();
    }
    if (panel_)
        panel_->refill(step.shown, false, note, nullptr, anchors, report);
    else
        panel_ = new PanouRaspuns(step.shown, false, note, nullptr, anchors, report);
    panel_->setBoundedHeight(!built_.narrow);
}

void StepPage::updateActions() {
    const Step& step = steps_.at(index_);
    const bool open = !step.shown;
    const bool chosen = !step.selected.isEmpty();
    verify_->setVisible(open);
    verify_->setEnabled(chosen && !busy_);
    clear_->setVisible(open);
    clear_->setEnabled(chosen && !busy_);
    next_->setVisible(!open && !built_.done);
    next_->setEnabled(!busy_);
    done_->setVisible(!open && built_.done);
    // done was worked out from doneText() in this same render(), so there is a text to
    // dereference.
    if (built_.done)
        done_->setText(*doneText());
    anchorButtons_->setVisible(!open);
    if (!open)
        anchorButtons_->setShown(step.shown->explanation.has_value(), step.shown->hasVideo());
}

StareIntrebare StepPage::stateOf(int k) const {
    const std::optional<RaspunsAratat>& shown = steps_.at(k).shown;
    if (!shown)
        return StareIntrebare::neraspunsa;
    // A verdict without a correct flag counts as wrong.
    return shown->correct.value_or(false) ? StareIntrebare::corecta : StareIntrebare::gresita;
}

QCoro::Task<> StepPage::verify() {
    if (busy_ || steps_.isEmpty())
        co_return;
    // Kept because the user can move to another step while waiting; the verdict must go to the
    // step that was sent.
    const int k = index_;
    const Step& step = steps_.at(k);
    if (step.shown || step.selected.isEmpty())
        co_return;
    const QString letters = litereTrimise(step.selected);
    QPointer<StepPage> self(this);
    busy_ = true;
    render();
    std::optional<AnswerResult> result;
    try {
        const QJsonValue reply = co_await sendAnswer(k, letters);
        result.emplace(reply.toObject());
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        // The step stays open with its ticks, so the same answer can be sent again.
        showError(this, error);
    }
    if (!self)
        co_return;
    if (result) {
        // Stored before accepted() runs and before the render, so overrides see the answered step
        // and cells() the new counts.
        steps_[k].shown = shownAnswer(*result);
        accepted(k, *result);
    }
    busy_ = false;
    render();
}
