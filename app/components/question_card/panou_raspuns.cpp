#include "components/question_card/panou_raspuns.h"

#include "components/common/eticheta_masurata.h"
#include "components/design/icon.h"
#include "components/question_card/litere.h"
#include "components/question_card/repere_raspuns.h"
#include "components/question_card/restyle.h"
#include "components/question_card/taburi_raspuns.h"
#include "components/question_card/ton_carte.h"
#include "components/video_youtube/video_grila.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kPadding = 16;
constexpr qreal kRadius = 16;
const QString kVideoFallback =
    QStringLiteral("Video-ul nu se poate încărca acum. Încearcă puțin mai târziu.");

// A circle with a minus sign: the mark of an unanswered question.
QPixmap minusCircle(const QColor& colour, int size, qreal dpr) {
    QPixmap pixmap(QSize(size, size) * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = size / 12.0;
    p.setPen(QPen(colour, stroke));
    p.drawEllipse(QRectF(size / 12.0, size / 12.0, size * 10 / 12.0, size * 10 / 12.0));
    p.setPen(QPen(colour, stroke, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(size * 0.32, size / 2.0), QPointF(size * 0.68, size / 2.0));
    return pixmap;
}

} // namespace

PanouRaspuns::PanouRaspuns(std::optional<RaspunsAratat> shown, bool unanswered, std::optional<QString> note,
                           VideoGrila* videoTile, RepereRaspuns* anchors, ReportTarget report,
                           QWidget* parent)
    : QWidget(parent)
    , scroll_(new QScrollArea(this))
    , content_(new QWidget)
    , column_(new QVBoxLayout(content_))
    , nuante_(this) {
    setObjectName(QStringLiteral("panouRaspuns"));
    auto* frame = new QVBoxLayout(this);
    frame->setContentsMargins(2, 2, 2, 2);
    frame->addWidget(scroll_);
    scroll_->setWidgetResizable(true);
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    scroll_->setWidget(content_);
    content_->setObjectName(QStringLiteral("continutPanou"));
    column_->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column_->setSpacing(0);
    refill(std::move(shown), unanswered, std::move(note), videoTile, anchors, report);
    setBoundedHeight(false);
}

void PanouRaspuns::refill(std::optional<RaspunsAratat> shown, bool unanswered, std::optional<QString> note,
                          VideoGrila* videoTile, RepereRaspuns* anchors, ReportTarget report) {
    shown_ = std::move(shown);
    unanswered_ = unanswered;
    note_ = std::move(note);
    showVerdict_ = unanswered || (shown_ && shown_->correct.has_value());
    right_ = !unanswered && shown_ && shown_->correct == true;
    clear();
    fill(videoTile, anchors, report);
    // A scroll toward an anchor of the last content stops where it is.
    QScrollBar* bar = scroll_->verticalScrollBar();
    for (auto* animation : bar->findChildren<QPropertyAnimation*>(Qt::FindDirectChildrenOnly))
        animation->stop();
    bar->setValue(0);
    update();
}

QColor PanouRaspuns::verdictColour() const {
    if (!showVerdict_)
        return {};
    return verdictColour(TonCarte::of(this));
}

QColor PanouRaspuns::verdictColour(const TonCarte& ton) const {
    return right_ ? ton.green() : ton.red();
}

void PanouRaspuns::setBoundedHeight(bool bounded) {
    bounded_ = bounded;
    QSizePolicy policy(QSizePolicy::Preferred, bounded ? QSizePolicy::Ignored : QSizePolicy::Minimum);
    policy.setHeightForWidth(!bounded);
    setSizePolicy(policy);
    updateGeometry();
}

int PanouRaspuns::heightForWidth(int width) const {
    const int inner = width - 4;
    return 4 + (column_->hasHeightForWidth() ? column_->totalHeightForWidth(inner)
                                             : column_->totalSizeHint().height());
}

QSize PanouRaspuns::sizeHint() const {
    const QSize hint = content_->sizeHint() + QSize(4, 4);
    return {hint.width(), width() > 0 ? heightForWidth(width()) : hint.height()};
}

QSize PanouRaspuns::minimumSizeHint() const {
    if (bounded_)
        return {0, 0};
    return {0, width() > 0 ? heightForWidth(width()) : sizeHint().height()};
}

QLabel* PanouRaspuns::text(const QString& objectName, Qt::TextFormat format,
                           std::function<QString(const TonCarte&)> css) {
    auto* l = new EtichetaMasurata;
    l->setObjectName(objectName);
    l->setTextFormat(format);
    nuante_.adauga(l, [l, css = std::move(css)](const TonCarte& ton) { l->setStyleSheet(css(ton)); });
    return l;
}

QLabel* PanouRaspuns::icon(std::function<QPixmap(const TonCarte&)> draw) {
    auto* l = new QLabel;
    nuante_.adauga(l, [l, draw = std::move(draw)](const TonCarte& ton) {
        const QPixmap pixmap = draw(ton);
        l->setPixmap(pixmap);
        l->setFixedSize(pixmap.deviceIndependentSize().toSize());
    });
    return l;
}

void PanouRaspuns::clear() {
    if (anchors_) {
        // The anchors of the last content point at nothing until this one attaches its own.
        for (const auto reper : {RepereRaspuns::Reper::Explicatia, RepereRaspuns::Reper::Video})
            if (QWidget* attached = anchors_->attached(reper); attached && isAncestorOf(attached))
                anchors_->attach(reper, nullptr);
    }
    if (taburi_)
        taburi_->setAnchors(nullptr);
    tabsShown_ = false;
    // Parts shown again stay shown: hiding and showing them costs a new layout of their text.
    shownBefore_.clear();
    while (QLayoutItem* item = column_->takeAt(0)) {
        if (QWidget* part = item->widget())
            shownBefore_.push_back(part);
        delete item;
    }
    for (const QPointer<QWidget>& part : own_) {
        std::erase(shownBefore_, part.data());
        delete part.data();
    }
    own_.clear();
    unsaid_.clear();
    for (QLabel* part : {verdict_, correct_, explanation_, reference_, noteText_})
        if (part)
            unsaid_.push_back(part);
}

void PanouRaspuns::place(QWidget* part, Qt::Alignment alignment) {
    column_->addWidget(part, 0, alignment);
    keep(part);
}

void PanouRaspuns::keep(QWidget* part) {
    std::erase(shownBefore_, part);
    part->show();
}

void PanouRaspuns::say(QLabel* label, const QString& words) {
    std::erase(unsaid_, label);
    label->setText(words);
}

void PanouRaspuns::finish() {
    for (QWidget* part : shownBefore_)
        part->hide();
    shownBefore_.clear();
    // A part left hidden keeps no words of the last content.
    for (QLabel* label : unsaid_)
        label->clear();
    unsaid_.clear();
}

void PanouRaspuns::fill(VideoGrila* videoTile, RepereRaspuns* anchors, ReportTarget report) {
    anchors_ = anchors;
    const bool hasExplanation = shown_ && shown_->explanation;
    const bool hasOwnVideo = shown_ && shown_->video;
    const bool useTabs = hasExplanation && (hasOwnVideo || videoTile);

    if (videoTile && !useTabs) {
        own_.emplace_back(videoTile);
        place(videoTile);
        if (anchors && !hasOwnVideo)
            anchors->attach(RepereRaspuns::Reper::Video, videoTile);
        column_->addSpacing(14);
    }

    if (showVerdict_)
        addVerdict();

    if (useTabs) {
        if (showVerdict_)
            place(divider());
        const bool startOnVideo = videoTile != nullptr;
        QWidget* video = videoTile;
        if (hasOwnVideo) {
            delete videoTile;
            // The same list keeps its tile: answers without a video of their own all show the fallback.
            video = taburi_ && tabsVideo_ == shown_->video
                        ? taburi_->video()
                        : new VideoGrila(*shown_->video, {}, new QLabel(kVideoFallback), nullptr);
        }
        tabsVideo_ = hasOwnVideo ? shown_->video : std::nullopt;
        if (taburi_) {
            taburi_->refill(explanationBlock(), video, startOnVideo);
            taburi_->setAnchors(anchors);
        } else {
            taburi_ = new TaburiRaspuns(anchors, explanationBlock(), video, startOnVideo, content_);
        }
        // The tabs show or hide the block by the tab chosen.
        std::erase(shownBefore_, explanationBlock_);
        tabsShown_ = true;
        place(taburi_);
    } else {
        if (hasExplanation) {
            if (showVerdict_)
                place(divider());
            if (!explanationTitle_)
                explanationTitle_ = title(QStringLiteral("Explicația"));
            if (anchors)
                anchors->attach(RepereRaspuns::Reper::Explicatia, explanationTitle_);
            place(explanationTitle_);
            column_->addSpacing(6);
            place(explanationBlock());
        } else if (shown_ && shown_->legalReference) {
            place(legalReference());
        }
        if (hasOwnVideo) {
            column_->addSpacing(14);
            // The tile owns its heading, and drops it when there is nothing to play.
            QLabel* heading = title(QStringLiteral("Explicația pe video"));
            if (anchors)
                anchors->attach(RepereRaspuns::Reper::Video, heading);
            auto* tile = new VideoGrila(*shown_->video, {}, nullptr, heading);
            own_.emplace_back(tile);
            place(tile);
        }
    }

    if (shown_ && report.api) {
        column_->addSpacing(8);
        if (!report_)
            report_ = new ReportButton(report);
        else
            report_->setTarget(report);
        place(report_, Qt::AlignLeft);
    }

    if (shown_ && shown_->learned) {
        column_->addSpacing(14);
        place(learnedRow());
    }

    if (note_) {
        column_->addSpacing(14);
        place(noteRow());
    }
    column_->addStretch(1);
    finish();
}

void PanouRaspuns::addVerdict() {
    if (!verdictRow_) {
        mark_ = new QLabel;
        verdict_ = new EtichetaMasurata;
        verdict_->setObjectName(QStringLiteral("verdict"));
        verdict_->setTextFormat(Qt::PlainText);
        verdictRow_ = iconRow(mark_, verdict_, 10);
        // The look follows the verdict of each content, so it is painted on every fill too.
        nuante_.adauga(verdictRow_, [this](const TonCarte& ton) { paintVerdict(ton); });
    } else {
        paintVerdict(nuante_.ton());
    }
    say(verdict_, unanswered_ ? QStringLiteral("Fără răspuns")
                  : right_    ? QStringLiteral("Corect!")
                              : QStringLiteral("Greșit"));
    place(verdictRow_);
    if (!right_ && shown_ && shown_->correctAnswers) {
        column_->addSpacing(6);
        if (!correct_)
            correct_ = text(QStringLiteral("raspunsCorect"), Qt::RichText, [](const TonCarte& ton) {
                return QStringLiteral("color: %1; font-size: 16px;").arg(ton.text().name());
            });
        say(correct_, QStringLiteral("Răspunsul corect: <b>%1</b>")
                          .arg(virgule(*shown_->correctAnswers).toHtmlEscaped()));
        place(correct_);
    }
}

void PanouRaspuns::paintVerdict(const TonCarte& ton) {
    const QColor colour = verdictColour(ton);
    const qreal dpr = devicePixelRatioF();
    const QPixmap pixmap =
        unanswered_ ? minusCircle(colour, 28, dpr)
                    : Icon::pixmap(right_ ? QStringLiteral("check_circle") : QStringLiteral("cancel"), colour,
                                   28, dpr);
    mark_->setPixmap(pixmap);
    mark_->setFixedSize(pixmap.deviceIndependentSize().toSize());
    restyle(verdict_, QStringLiteral("color: %1; font-family: \"%2\"; font-weight: 700; font-size: 26px;")
                          .arg(colour.name(), Theme::kHeadingFamily));
}

QWidget* PanouRaspuns::explanationBlock() {
    if (!explanationBlock_) {
        explanationBlock_ = new QWidget(content_);
        blockColumn_ = new QVBoxLayout(explanationBlock_);
        blockColumn_->setContentsMargins(0, 0, 0, 0);
        blockColumn_->setSpacing(8);
        explanation_ = text(QStringLiteral("explicatie"), Qt::RichText, [](const TonCarte& ton) {
            return QStringLiteral("color: %1; font-size: 15.5px;").arg(ton.muted().name());
        });
        blockColumn_->addWidget(explanation_);
    }
    say(explanation_, EtichetaMasurata::withLineHeight(*shown_->explanation, 1.5));
    if (shown_->legalReference) {
        QLabel* reference = legalReference();
        if (reference->parentWidget() != explanationBlock_)
            blockColumn_->addWidget(reference);
        keep(reference);
    } else if (reference_ && reference_->parentWidget() == explanationBlock_) {
        reference_->hide();
    }
    return explanationBlock_;
}

QLabel* PanouRaspuns::legalReference() {
    if (!reference_)
        reference_ = text(QStringLiteral("referintaLegala"), Qt::PlainText, [](const TonCarte& ton) {
            return QStringLiteral("color: %1; font-style: italic; font-size: 13px;").arg(ton.muted().name());
        });
    say(reference_, *shown_->legalReference);
    return reference_;
}

QWidget* PanouRaspuns::divider() {
    if (divider_)
        return divider_;
    divider_ = new QWidget;
    auto* column = new QVBoxLayout(divider_);
    column->setContentsMargins(0, 14, 0, 14);
    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    nuante_.adauga(rule, [rule](const TonCarte& ton) {
        rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(ton.neutralBorder().name()));
    });
    column->addWidget(rule);
    return divider_;
}

QLabel* PanouRaspuns::title(const QString& heading) {
    QLabel* l = text(QStringLiteral("titluPanou"), Qt::PlainText, [](const TonCarte& ton) {
        return QStringLiteral("color: %1; font-family: \"%2\"; font-weight: 700; font-size: 19px;")
            .arg(ton.text().name(), Theme::kHeadingFamily);
    });
    l->setText(heading);
    return l;
}

QWidget* PanouRaspuns::learnedRow() {
    if (learnedRow_)
        return learnedRow_;
    QLabel* learned = text(QStringLiteral("notaInvatata"), Qt::PlainText, [](const TonCarte& ton) {
        return QStringLiteral("color: %1; font-weight: 600; font-size: 15px;").arg(ton.green().name());
    });
    learned->setText(QStringLiteral("Întrebarea e învățată (corect de 2 ori la rând)."));
    const qreal dpr = devicePixelRatioF();
    learnedRow_ = iconRow(icon([dpr](const TonCarte& ton) {
                              return Icon::pixmap(QStringLiteral("school"), ton.green(), 22, dpr);
                          }),
                          learned, 8);
    return learnedRow_;
}

QWidget* PanouRaspuns::noteRow() {
    if (!noteRow_) {
        noteText_ = text(QStringLiteral("notaPanou"), Qt::RichText, [](const TonCarte& ton) {
            return QStringLiteral("color: %1; font-size: 15px;").arg(ton.muted().name());
        });
        const qreal dpr = devicePixelRatioF();
        noteRow_ = iconRow(icon([dpr](const TonCarte& ton) {
                               return Icon::pixmap(QStringLiteral("info"), ton.blue(), 22, dpr);
                           }),
                           noteText_, 10);
    }
    say(noteText_, EtichetaMasurata::withLineHeight(*note_, 1.45));
    return noteRow_;
}

QWidget* PanouRaspuns::iconRow(QWidget* icon, QWidget* text, int spacing) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(text, 1);
    return row;
}

void PanouRaspuns::paintEvent(QPaintEvent*) {
    const TonCarte ton = TonCarte::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor border = showVerdict_ ? verdictColour() : ton.neutralBorder();
    const qreal width = showVerdict_ ? 2 : 1.5;
    if (showVerdict_)
        border.setAlphaF(0.55);
    const QRectF frame = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    p.setPen(QPen(border, width));
    p.setBrush(ton.surface());
    p.drawRoundedRect(frame, kRadius, kRadius);
}

void PanouRaspuns::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        nuante_.urmeaza();
}
