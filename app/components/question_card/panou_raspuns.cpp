#include "components/question_card/panou_raspuns.h"

#include "components/common/eticheta_masurata.h"
#include "components/design/icon.h"
#include "components/question_card/litere.h"
#include "components/question_card/repere_raspuns.h"
#include "components/question_card/taburi_raspuns.h"
#include "components/question_card/ton_carte.h"
#include "components/video_youtube/video_grila.h"
#include "ui/plain_label.h"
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

// Adds a part to the column, shown now rather than after the next turn of the event loop, so that
// it counts in the layout at once.
void add(QVBoxLayout* column, QWidget* part, Qt::Alignment alignment = {}) {
    column->addWidget(part, 0, alignment);
    part->show();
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

QLabel* PanouRaspuns::text(const QString& objectName, const QString& words, Qt::TextFormat format,
                           std::function<QString(const TonCarte&)> css) {
    auto* l = new EtichetaMasurata;
    l->setObjectName(objectName);
    l->setTextFormat(format);
    l->setText(words);
    nuante_.adauga(l, [l, css = std::move(css)](const TonCarte& ton) { l->setStyleSheet(css(ton)); });
    return l;
}

QLabel* PanouRaspuns::icon(std::function<QPixmap(const TonCarte&)> draw) {
    auto* l = new PlainLabel;
    nuante_.adauga(l, [l, draw = std::move(draw)](const TonCarte& ton) {
        const QPixmap pixmap = draw(ton);
        l->setPixmap(pixmap);
        l->setFixedSize(pixmap.deviceIndependentSize().toSize());
    });
    return l;
}

void PanouRaspuns::clear() {
    // The anchors and the tabs' chooser let go of the parts as they are deleted.
    taburi_ = nullptr;
    while (QLayoutItem* item = column_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void PanouRaspuns::fill(VideoGrila* videoTile, RepereRaspuns* anchors, ReportTarget report) {
    const bool hasExplanation = shown_ && shown_->explanation;
    const bool hasOwnVideo = shown_ && shown_->hasVideo();
    const bool useTabs = hasExplanation && (hasOwnVideo || videoTile);

    if (videoTile && !useTabs) {
        add(column_, videoTile);
        if (anchors && !hasOwnVideo)
            anchors->attach(RepereRaspuns::Reper::Video, videoTile);
        column_->addSpacing(14);
    }

    if (showVerdict_)
        addVerdict();

    if (useTabs) {
        if (showVerdict_)
            add(column_, divider());
        QWidget* video = videoTile;
        if (hasOwnVideo) {
            delete videoTile;
            video = new VideoGrila(*shown_->video, {}, new PlainLabel(kVideoFallback), nullptr);
        }
        taburi_ = new TaburiRaspuns(anchors, explanationBlock(), video, videoTile != nullptr, content_);
        add(column_, taburi_);
    } else {
        if (hasExplanation) {
            if (showVerdict_)
                add(column_, divider());
            QLabel* heading = title(QStringLiteral("Explicația"));
            if (anchors)
                anchors->attach(RepereRaspuns::Reper::Explicatia, heading);
            add(column_, heading);
            column_->addSpacing(6);
            add(column_, explanationBlock());
        } else if (shown_ && shown_->legalReference) {
            add(column_, legalReference());
        }
        if (hasOwnVideo) {
            column_->addSpacing(14);
            // The tile owns its heading, and drops it when there is nothing to play.
            QLabel* heading = title(QStringLiteral("Explicația pe video"));
            if (anchors)
                anchors->attach(RepereRaspuns::Reper::Video, heading);
            add(column_, new VideoGrila(*shown_->video, {}, nullptr, heading));
        }
    }

    if (shown_ && report.api) {
        column_->addSpacing(8);
        add(column_, new ReportButton(report), Qt::AlignLeft);
    }

    if (shown_ && shown_->learned) {
        column_->addSpacing(14);
        add(column_, learnedRow());
    }

    if (note_) {
        column_->addSpacing(14);
        add(column_, noteRow());
    }
    column_->addStretch(1);
}

void PanouRaspuns::addVerdict() {
    const bool unanswered = unanswered_;
    const bool right = right_;
    const auto colour = [right](const TonCarte& ton) { return right ? ton.green() : ton.red(); };
    const qreal dpr = devicePixelRatioF();
    QLabel* mark = icon([=](const TonCarte& ton) {
        return unanswered ? minusCircle(colour(ton), 28, dpr)
                          : Icon::pixmap(right ? QStringLiteral("check_circle") : QStringLiteral("cancel"),
                                         colour(ton), 28, dpr);
    });
    QLabel* verdict =
        text(QStringLiteral("verdict"),
             unanswered ? QStringLiteral("Fără răspuns")
             : right    ? QStringLiteral("Corect!")
                        : QStringLiteral("Greșit"),
             Qt::PlainText, [=](const TonCarte& ton) {
                 return QStringLiteral("color: %1; font-family: \"%2\"; font-weight: 700; font-size: 26px;")
                     .arg(colour(ton).name(), Theme::kHeadingFamily);
             });
    add(column_, iconRow(mark, verdict, 10));
    if (!right && shown_ && shown_->correctAnswers) {
        column_->addSpacing(6);
        add(column_, text(QStringLiteral("raspunsCorect"),
                          QStringLiteral("Răspunsul corect: <b>%1</b>")
                              .arg(virgule(*shown_->correctAnswers).toHtmlEscaped()),
                          Qt::RichText, [](const TonCarte& ton) {
                              return QStringLiteral("color: %1; font-size: 16px;").arg(ton.text().name());
                          }));
    }
}

QWidget* PanouRaspuns::explanationBlock() {
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(text(QStringLiteral("explicatie"),
                           EtichetaMasurata::withLineHeight(*shown_->explanation, 1.5), Qt::RichText,
                           [](const TonCarte& ton) {
                               return QStringLiteral("color: %1; font-size: 15.5px;").arg(ton.muted().name());
                           }));
    if (shown_->legalReference)
        column->addWidget(legalReference());
    return block;
}

QLabel* PanouRaspuns::legalReference() {
    return text(
        QStringLiteral("referintaLegala"), *shown_->legalReference, Qt::PlainText, [](const TonCarte& ton) {
            return QStringLiteral("color: %1; font-style: italic; font-size: 13px;").arg(ton.muted().name());
        });
}

QWidget* PanouRaspuns::divider() {
    auto* divider = new QWidget;
    auto* column = new QVBoxLayout(divider);
    column->setContentsMargins(0, 14, 0, 14);
    auto* rule = new QFrame;
    rule->setFixedHeight(1);
    nuante_.adauga(rule, [rule](const TonCarte& ton) {
        rule->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(ton.neutralBorder().name()));
    });
    column->addWidget(rule);
    return divider;
}

QLabel* PanouRaspuns::title(const QString& heading) {
    return text(QStringLiteral("titluPanou"), heading, Qt::PlainText, [](const TonCarte& ton) {
        return QStringLiteral("color: %1; font-family: \"%2\"; font-weight: 700; font-size: 19px;")
            .arg(ton.text().name(), Theme::kHeadingFamily);
    });
}

QWidget* PanouRaspuns::learnedRow() {
    QLabel* learned = text(
        QStringLiteral("notaInvatata"), QStringLiteral("Întrebarea e învățată (corect de 2 ori la rând)."),
        Qt::PlainText, [](const TonCarte& ton) {
            return QStringLiteral("color: %1; font-weight: 600; font-size: 15px;").arg(ton.green().name());
        });
    const qreal dpr = devicePixelRatioF();
    return iconRow(icon([dpr](const TonCarte& ton) {
                       return Icon::pixmap(QStringLiteral("school"), ton.green(), 22, dpr);
                   }),
                   learned, 8);
}

QWidget* PanouRaspuns::noteRow() {
    QLabel* note = text(QStringLiteral("notaPanou"), EtichetaMasurata::withLineHeight(*note_, 1.45),
                        Qt::RichText, [](const TonCarte& ton) {
                            return QStringLiteral("color: %1; font-size: 15px;").arg(ton.muted().name());
                        });
    const qreal dpr = devicePixelRatioF();
    return iconRow(icon([dpr](const TonCarte& ton) {
                       return Icon::pixmap(QStringLiteral("info"), ton.blue(), 22, dpr);
                   }),
                   note, 10);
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
