#include "screens/video_sets/video_invata_screen.h"

#include "api/api.h"
#include "api/formatters.h"
#include "api/json_readers.h"
#include "api/learning_requests.h"
#include "components/common/content_page.h"
#include "components/common/loader.h"
#include "components/design/buton_tema.h"
#include "components/design/icon.h"
#include "components/design/section_title.h"
#include "components/question_card/ecran_ingust.h"
#include "components/question_card/panou_raspuns.h"
#include "components/question_card/question_card.h"
#include "components/top_actions/top_bar.h"
#include "components/video_youtube/video_grila.h"
#include "components/video_youtube/youtube_id.h"
#include "state/app_scope.h"
#include "ui/navigator.h"
#include "ui/plain_label.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr qreal kPictureHeight = 240;

QMargins pageMargins(bool narrow) {
    const int margin = narrow ? 12 : 20;
    return {margin, margin, margin, margin};
}

} // namespace

VideoInvataScreen::VideoInvataScreen(const QString& category, int chapterId, const QString& chapterName,
                                     QWidget* parent)
    : QWidget(parent)
    , chapterName_(chapterName) {
    setObjectName(QStringLiteral("videoInvataScreen"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bar_ = new TopBar(chapterName_, this);
    exit_ = new QPushButton(QStringLiteral("Ieși"), bar_);
    exit_->setObjectName(QStringLiteral("exitSteps"));
    exit_->setProperty("variant", QStringLiteral("text"));
    exit_->setCursor(Qt::PointingHandCursor);
    Icon::apply(exit_, QStringLiteral("arrow_back"), QPalette::Highlight, 20);
    connect(exit_, &QPushButton::clicked, this, [this] { Navigator::of(this)->close(this); });
    bar_->setLeading(exit_);
    bar_->addAction(new ButonTema(bar_));
    layout->addWidget(bar_);
    fitWidth();

    scroll_.setDuration(kScrollMs);
    scroll_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&scroll_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        if (content_)
            content_->verticalScrollBar()->setValue(value.toInt());
    });

    Api& api = AppScope::read(this).api();
    const QString path = LearningRequests::videoLearn(category);
    const Api::Query query{{QStringLiteral("chapterId"), QString::number(chapterId)}};
    layout->addWidget(
        Loader::create<QJsonValue>(
            this,
            [&api, path, query]() -> QCoro::Task<QJsonValue> { co_return co_await api.get(path, query); },
            [this](const QJsonValue& answer, const Loader::Reload&) { return page(answer); }),
        1);
}

void VideoInvataScreen::fitWidth() {
    const bool narrow = ecranIngust(this);
    exit_->setFixedWidth(narrow ? 92 : 120);
    if (content_)
        content_->setPadding(pageMargins(narrow));
}

void VideoInvataScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    fitWidth();
}

QWidget* VideoInvataScreen::page(const QJsonValue& answer) {
    questions_.clear();
    buttons_.clear();
    for (const QJsonObject& item : readList(answer))
        questions_.append(ExplainedQuestion::read(item));
    current_ = std::clamp(current_, 0, std::max(0, int(questions_.size()) - 1));
    // The tile shown before belongs to the page this one replaces.
    tile_ = nullptr;
    content_ = new ContentPage(nullptr, 960, pageMargins(ecranIngust(this)), true);
    if (questions_.isEmpty()) {
        auto* empty = new PlainLabel(QStringLiteral("Capitolul nu are încă grile cu video."));
        empty->setObjectName(QStringLiteral("emptyText"));
        empty->setAlignment(Qt::AlignCenter);
        content_->addWidget(empty);
        return content_;
    }
    auto* slot = new QWidget;
    tileSlot_ = new QVBoxLayout(slot);
    tileSlot_->setContentsMargins(0, 0, 0, 0);
    content_->addWidget(slot);
    content_->addSpacing(10);
    listLine_ = new PlainLabel;
    listLine_->setObjectName(QStringLiteral("listLine"));
    listLine_->setWordWrap(true);
    content_->addWidget(listLine_);
    content_->addSpacing(16);
    content_->addWidget(new SectionTitle(QStringLiteral("Grilele explicate")));
    for (int k = 0; k < questions_.size(); ++k) {
        content_->addSpacing(12);
        content_->addWidget(questionCard(k));
    }
    content_->column()->addStretch();
    showCurrent();
    return content_;
}

QWidget* VideoInvataScreen::questionCard(int k) {
    const ExplainedQuestion& q = questions_.at(k);
    auto* card = new QFrame;
    card->setObjectName(QStringLiteral("explainedQuestion"));
    card->setProperty("card", true);
    auto* column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 16);
    column->setSpacing(10);
    auto* top = new QHBoxLayout;
    auto* title = new PlainLabel(QStringLiteral("Grila %1").arg(k + 1), card);
    title->setStyleSheet(QStringLiteral("font-weight: 700;"));
    top->addWidget(title, 1);
    auto* button = new QPushButton(card);
    button->setObjectName(QStringLiteral("playerButton"));
    button->setProperty("variant", QStringLiteral("tonal"));
    button->setStyleSheet(
        QStringLiteral("QPushButton { background: palette(button); color: palette(highlight); }"));
    button->setCursor(Qt::PointingHandCursor);
    connect(button, &QPushButton::clicked, this, [this, k] { choose(k); });
    buttons_.append(button);
    top->addWidget(button);
    column->addLayout(top);
    column->addWidget(
        new QuestionCard(q.question, {}, {}, q.correctAnswers, kPictureHeight, nullptr, false, card));
    RaspunsAratat shown;
    shown.correctAnswers = q.correctAnswers;
    shown.explanation = q.explanation;
    shown.legalReference = q.legalReference;
    column->addWidget(new PanouRaspuns(shown, false, std::nullopt, nullptr, nullptr,
                                       {&AppScope::read(this).api(), q.question.id()}, card));
    return card;
}

void VideoInvataScreen::showCurrent() {
    if (tile_)
        tile_->deleteLater();
    tile_ = new VideoGrila(questions_.at(current_).video, videoQueue(questions_, current_), nullptr, nullptr);
    tileSlot_->addWidget(tile_);
    listLine_->setText(
        QStringLiteral("Lista capitolului: %1, unul după altul, de la grila %2.")
            .arg(nr(int(questions_.size()), QStringLiteral("video"), QStringLiteral("video-uri")))
            .arg(current_ + 1));
    for (int k = 0; k < buttons_.size(); ++k) {
        QPushButton* button = buttons_.at(k);
        const bool inPlayer = k == current_;
        const QString text = inPlayer ? QStringLiteral("În player") : QStringLiteral("Vezi video-ul");
        if (button->text() == text)
            continue;
        button->setText(text);
        // The previous icon's tint would paint its own icon again on the next theme change.
        qDeleteAll(button->findChildren<Icon*>(Qt::FindDirectChildrenOnly));
        Icon::apply(button, inPlayer ? QStringLiteral("ondemand_video") : QStringLiteral("play_arrow"),
                    QPalette::Highlight, 20);
    }
}

void VideoInvataScreen::choose(int k) {
    current_ = std::clamp(k, 0, int(questions_.size()) - 1);
    showCurrent();
    scroll_.stop();
    scroll_.setStartValue(content_->verticalScrollBar()->value());
    scroll_.setEndValue(0);
    scroll_.start();
}
