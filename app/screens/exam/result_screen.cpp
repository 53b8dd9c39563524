#include "screens/exam/result_screen.h"

#include "api/exam_requests.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "api/wording.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/design/antet_pagina.h"
#include "components/design/click_through_labels.h"
#include "components/design/icon.h"
#include "components/design/section_title.h"
#include "components/procente/inel_procent.h"
#include "components/top_actions/back_button.h"
#include "components/top_actions/top_actions.h"
#include "components/top_actions/top_bar.h"
#include "screens/exam/butoane_capitol.h"
#include "screens/exam/intrebarile_testului.h"
#include "screens/exam/test_launcher.h"
#include "screens/running_test/result_summary.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"

#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace {

constexpr int kMaxRecommendations = 4;
// Below this card width the chapter buttons go under the chapter's name.
constexpr int kSideBySideFrom = 520;

// A card whose content sits beside its trailing part on wide cards and above it on narrow ones.
class CardRand : public QFrame {
public:
    CardRand(QWidget* main, QWidget* trailing, QWidget* parent)
        : QFrame(parent)
        , layout_(new QBoxLayout(QBoxLayout::LeftToRight, this)) {
        setProperty("card", true);
        layout_->setContentsMargins(16, 14, 16, 14);
        layout_->setSpacing(12);
        layout_->addWidget(main, 1);
        layout_->addWidget(trailing, 0, Qt::AlignLeft | Qt::AlignVCenter);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QFrame::resizeEvent(event);
        layout_->setDirection(width() >= kSideBySideFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    }

private:
    QBoxLayout* layout_;
};

// A card that runs an action when clicked anywhere on it.
class CardClicabil : public QFrame {
public:
    CardClicabil(std::function<void()> action, QWidget* parent)
        : QFrame(parent)
        , action_(std::move(action)) {
        setProperty("card", true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            action_();
    }

private:
    std::function<void()> action_;
};

QLabel* iconLabel(const QString& name, const QColor& colour, QWidget* parent) {
    auto* label = new PlainLabel(parent);
    label->setPixmap(Icon::pixmap(name, colour, 24, parent->devicePixelRatioF()));
    label->setFixedSize(24, 24);
    return label;
}

QCoro::Task<ExamView> loadExam(Api& api, int examId) {
    const QJsonValue answer = co_await api.get(ExamRequests::exam(examId));
    co_return ExamView(requireObject(answer));
}

QString modeName(const QString& mode) {
    return modeNames.value(mode, mode);
}

} // namespace

ResultScreen::ResultScreen(int examId, QWidget* parent)
    : QWidget(parent)
    , examId_(examId) {
    setObjectName(QStringLiteral("resultScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new TopBar(QStringLiteral("Rezultat"), this);
    bar->setLeading(backButton(this));
    for (QWidget* action : topActions(bar))
        bar->addAction(action);
    layout->addWidget(bar);

    Api& api = AppScope::read(this).api();
    layout->addWidget(Loader::create<ExamView>(
                          this, [&api, examId] { return loadExam(api, examId); },
                          [this](const ExamView& exam, const Loader::Reload&) { return page(exam); }),
                      1);
}

QWidget* ResultScreen::page(const ExamView& exam) {
    auto* content = new ContentPage(nullptr, 900, QMargins(16, 16, 16, 16), true);
    const QString mode = modeName(exam.mode());
    const QString summary = scoreSummary(exam);
    const Verdict verdict = verdictOf(exam.passed(), QStringLiteral("Rezultat"));
    InelProcent* ring = nullptr;
    if (exam.questionCount() != 0)
        ring = new InelProcent(exam.correctCount() * 100.0 / exam.questionCount(), QStringLiteral("corecte"));
    content->addWidget(
        new AntetPagina(verdict.title, Icon::icon(verdict.icon, Qt::white, 30, devicePixelRatioF()),
                        mode + QStringLiteral(" · categoria ") + exam.category() + u'\n' + summary,
                        QColor::fromRgb(verdict.colour), ring));

    if (!exam.questions().isEmpty()) {
        content->addSpacing(10);
        auto* review =
            new QPushButton(QStringLiteral("Vezi întrebările testului (%1)").arg(exam.questions().size()));
        review->setObjectName(QStringLiteral("reviewButton"));
        review->setFixedHeight(56);
        Icon::apply(review, QStringLiteral("checklist"), QPalette::HighlightedText, 22);
        review->setCursor(Qt::PointingHandCursor);
        const QString subtitle =
            QStringLiteral("Categoria ") + exam.category() + QStringLiteral(" · ") + summary;
        const QList<ExamQuestion> questions = exam.questions();
        const int id = examId_;
        connect(review, &QPushButton::clicked, this, [this, mode, subtitle, questions, id] {
            Navigator* navigator = Navigator::of(this);
            navigator->push(new IntrebarileTestului(mode, subtitle, questions, id, navigator));
        });
        content->addWidget(review);
    }

    if (!exam.mistakesByChapter().isEmpty()) {
        content->addSpacing(18);
        content->addWidget(new SectionTitle(QStringLiteral("Greșelile pe capitole")));
        for (const QJsonObject& entry : exam.mistakesByChapter())
            content->addWidget(mistakeCard(entry, content));
    }

    if (!exam.recommendations().isEmpty()) {
        content->addSpacing(18);
        content->addWidget(new SectionTitle(QStringLiteral("Ce urmează")));
        for (const Recommendation& recommendation : exam.recommendations().mid(0, kMaxRecommendations))
            content->addWidget(recommendationCard(recommendation, content));
    }
    return content;
}

QWidget* ResultScreen::mistakeCard(const QJsonObject& entry, QWidget* parent) {
    const QString name = entry.value(QLatin1String("chapterName")).toString();
    const int wrong = asInt(entry.value(QLatin1String("wrong")));
    auto* texts = new QWidget;
    auto* column = new QVBoxLayout(texts);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    auto* title = new PlainLabel(name, texts);
    title->setObjectName(QStringLiteral("mistakeChapter"));
    title->setWordWrap(true);
    title->setStyleSheet(QStringLiteral("font-weight: 600; font-size: 16px;"));
    auto* count = new PlainLabel(QString::number(wrong) + u' ' +
                                     formaNr(wrong, QStringLiteral("greșeală"), QStringLiteral("greșeli")),
                                 texts);
    count->setObjectName(QStringLiteral("mistakeCount"));
    count->setProperty("muted", true);
    column->addWidget(title);
    column->addWidget(count);
    auto* card =
        new CardRand(texts, new ButoaneCapitol(asInt(entry.value(QLatin1String("chapterId"))), name), parent);
    card->setObjectName(QStringLiteral("mistakeCard"));
    return card;
}

QWidget* ResultScreen::recommendationCard(const Recommendation& recommendation, QWidget* parent) {
    const QString mode = recommendation.mode();
    const std::optional<int> chapterId =
        readIntOrNone(recommendation.data().value(QLatin1String("chapterId")));
    const bool chapterButtons = mode == QLatin1String("capitol") && chapterId.has_value();

    QFrame* card = nullptr;
    if (chapterButtons) {
        card = new QFrame(parent);
        card->setProperty("card", true);
    } else {
        card = new CardClicabil(
            [this, mode, chapterId] {
                StartTestOptions options;
                options.chapterId = chapterId;
                options.continuousLearning = false;
                options.replace = true;
                startTest(this, mode, options);
            },
            parent);
    }
    card->setObjectName(QStringLiteral("recommendation"));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(16, 14, 16, 14);
    row->setSpacing(12);
    row->addWidget(iconLabel(QStringLiteral("lightbulb"), palette().color(QPalette::Highlight), card), 0,
                   Qt::AlignTop);
    auto* column = new QVBoxLayout;
    column->setSpacing(10);
    auto* message = new PlainLabel(recommendation.message(), card);
    message->setObjectName(QStringLiteral("recommendationMessage"));
    message->setWordWrap(true);
    message->setStyleSheet(QStringLiteral("font-size: 15.5px;"));
    column->addWidget(message);
    if (chapterButtons) {
        const QString name = recommendation.data().value(QLatin1String("chapterName")).toString();
        column->addWidget(new ButoaneCapitol(*chapterId, name, card), 0, Qt::AlignLeft);
    }
    row->addLayout(column, 1);
    if (!chapterButtons) {
        row->addWidget(
            iconLabel(QStringLiteral("chevron_right"), palette().color(QPalette::WindowText), card), 0,
            Qt::AlignVCenter);
        // The whole card is the click target; its texts must not take the press for a selection.
        passLabelClicksTo(card);
    }
    return card;
}
