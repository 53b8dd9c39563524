#include "screens/running_test/revizie_intrebari.h"

#include "components/common/content_page.h"
#include "components/common/show_notice.h"
#include "components/question_card/aratat.h"
#include "components/question_card/carte_intrebare.h"
#include "components/question_card/litere.h"
#include "components/question_card/panou_raspuns.h"
#include "components/question_card/ton_carte.h"
#include "components/test_layout/antet_test.h"
#include "components/test_layout/asezare_test.h"
#include "screens/running_test/question_actions.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

int idOf(const ExamQuestion& question) {
    return question.question().id();
}

} // namespace

RevizieIntrebari::RevizieIntrebari(QList<ExamQuestion> questions, AntetTest* header, AnswerAction answer,
                                   SolutionAction solution, QString unansweredNote, Api* reports,
                                   QWidget* parent)
    : QWidget(parent)
    , questions_(std::move(questions))
    , header_(header)
    , answer_(std::move(answer))
    , solution_(std::move(solution))
    , unansweredNote_(std::move(unansweredNote))
    , reports_(reports) {
    setObjectName(QStringLiteral("revizieIntrebari"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (questions_.isEmpty()) {
        auto* page = new ContentPage(this, 900, QMargins(16, 16, 16, 16), true);
        page->addWidget(header_);
        layout->addWidget(page);
        return;
    }
    layout_ = new AsezareTest(this);
    layout->addWidget(layout_);
    render();
}

bool RevizieIntrebari::answered(int k) const {
    return questions_.at(k).data().value(QLatin1String("selected")).isString();
}

QSet<QString> RevizieIntrebari::chosen() const {
    const ExamQuestion& q = questions_.at(index_);
    if (answered(index_))
        return literele(q.data().value(QLatin1String("selected")).toString());
    return pending_.value(idOf(q));
}

std::optional<QString> RevizieIntrebari::correctAnswers() const {
    const ExamQuestion& q = questions_.at(index_);
    if (answered(index_))
        return aratat(q.data()).correctAnswers;
    if (const auto it = results_.constFind(idOf(q)); it != results_.cend())
        return it->correctAnswers;
    return std::nullopt;
}

std::optional<bool> RevizieIntrebari::verdictOf(int k) const {
    const ExamQuestion& q = questions_.at(k);
    if (answered(k))
        return q.data().value(QLatin1String("correct")).toBool();
    if (const auto it = results_.constFind(idOf(q)); it != results_.cend())
        return it->correct;
    return std::nullopt;
}

StareIntrebare RevizieIntrebari::stateOf(int k) const {
    const std::optional<bool> verdict = verdictOf(k);
    if (!verdict)
        return StareIntrebare::neraspunsa;
    return *verdict ? StareIntrebare::corecta : StareIntrebare::gresita;
}

void RevizieIntrebari::render() {
    if (!layout_)
        return;
    const bool hasResult = results_.contains(idOf(questions_.at(index_)));
    if (index_ != builtIndex_ || hasResult != builtResult_ || !card_) {
        build();
        return;
    }
    QuestionCard::OnChoose choose;
    if (!answered(index_) && !hasResult && !busy_)
        choose = [this](const QString& letter) {
            QSet<QString>& picked = pending_[idOf(questions_.at(index_))];
            if (!picked.remove(letter))
                picked.insert(letter);
            render();
        };
    card_->setAnswerState(chosen(), choose, correctAnswers());
    if (reply_)
        reply_->setEnabled(!chosen().isEmpty() && !busy_);
    if (solve_)
        solve_->setEnabled(!busy_);
}

void RevizieIntrebari::build() {
    const int n = questions_.size();
    const ExamQuestion& q = questions_.at(index_);
    const int id = idOf(q);
    builtIndex_ = index_;
    builtResult_ = results_.contains(id);

    std::optional<QString> tag;
    std::optional<QColor> tagColour;
    if (const std::optional<bool> verdict = verdictOf(index_); !verdict) {
        tag = QStringLiteral("Fără răspuns");
        tagColour = TonCarte::of(this).muted();
    } else {
        tag = *verdict ? QStringLiteral("Corect") : QStringLiteral("Greșit");
        tagColour = *verdict ? TonCarte::of(this).green() : TonCarte::of(this).red();
    }
    CarteIntrebare* const previousCard = card_;
    QWidget* const previousPanel = panel_;
    card_ = new CarteIntrebare(QStringLiteral("Întrebarea %1 din %2").arg(index_ + 1).arg(n), tag, tagColour,
                               q.question(), chosen(), {}, correctAnswers(), actionRow());
    panel_ = panel();

    AsezareTest::Inputs in;
    in.header = header_;
    in.card = card_;
    in.cardHasPicture = !q.question().imageUrl().value_or(QString()).isEmpty();
    in.panel = panel_;
    in.count = n;
    in.index = index_;
    in.goTo = [this](int k) {
        index_ = std::clamp(k, 0, int(questions_.size()) - 1);
        render();
    };
    in.stateOf = [this](int k) { return stateOf(k); };
    in.key = index_;
    in.primary = reply_.data();
    layout_->setInputs(std::move(in));
    // Every question gets its own card and panel; the layout has put the previous ones aside.
    if (previousCard)
        previousCard->deleteLater();
    if (previousPanel)
        previousPanel->deleteLater();
    render();
}

QWidget* RevizieIntrebari::actionRow() {
    reply_ = solve_ = nullptr;
    const ExamQuestion& q = questions_.at(index_);
    if (answered(index_) || results_.contains(idOf(q)))
        return nullptr;
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    reply_ = actionButton(QStringLiteral("reply"), QStringLiteral("Răspunde"), ButtonKind::Filled,
                          QStringLiteral("check"), row);
    connect(reply_, &QPushButton::clicked, this, [this] {
        const ExamQuestion question = questions_.at(index_);
        const QString letters = litereTrimise(chosen());
        request([this, question, letters] { return answer_(question, letters); }, idOf(question));
    });
    solve_ = actionButton(QStringLiteral("solution"), QStringLiteral("Vezi rezultatul"), ButtonKind::Outlined,
                          QString(), row);
    connect(solve_, &QPushButton::clicked, this, [this] {
        const ExamQuestion question = questions_.at(index_);
        request([this, question] { return solution_(question); }, idOf(question));
    });
    layout->addWidget(reply_);
    layout->addWidget(solve_);
    layout->addStretch(1);
    return row;
}

QWidget* RevizieIntrebari::panel() const {
    const ExamQuestion& q = questions_.at(index_);
    const ReportTarget report{reports_, idOf(q)};
    PanouRaspuns* panel = nullptr;
    if (answered(index_)) {
        RaspunsAratat shown = aratat(q.data());
        shown.correct = q.data().value(QLatin1String("correct")).toBool();
        shown.learned = false;
        panel = new PanouRaspuns(shown, false, std::nullopt, nullptr, nullptr, report);
    } else if (const auto it = results_.constFind(idOf(q)); it != results_.cend()) {
        panel = new PanouRaspuns(*it, !it->correct.has_value(), std::nullopt, nullptr, nullptr, report);
    } else {
        // Nothing is judged until the user answers or asks for the solution: only the note.
        panel = new PanouRaspuns(std::nullopt, false, unansweredNote_, nullptr, nullptr);
    }
    panel->setBoundedHeight(!layout_->narrow());
    return panel;
}

QCoro::Task<> RevizieIntrebari::request(std::function<QCoro::Task<RaspunsAratat>()> action, int questionId) {
    QPointer<RevizieIntrebari> self(this);
    busy_ = true;
    render();
    try {
        RaspunsAratat result = co_await action();
        if (!self)
            co_return;
        results_.insert(questionId, std::move(result));
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        showError(this, error);
    }
    busy_ = false;
    render();
}
