/*
 * Composes the framed card from a heading row above a QuestionCard and paints the frame itself.
 * The constructor and setQuestion() fill the parts, then arrange() sets what depends on window
 * width, tone and picture: margins, heading size, heading visibility. arrange() runs again when
 * the window crosses the narrow limit and on a palette change, and is also handed to
 * PozaMarita::follow(). paintEvent() reads the tone afresh, so the frame's colours need no stored
 * state.
 */
#include "components/question_card/carte_intrebare.h"

#include "components/common/eticheta_masurata.h"
#include "components/design/rounded_shadow.h"
#include "components/question_card/ecran_ingust.h"
#include "components/question_card/eticheta_carte.h"
#include "components/question_card/poza_marita.h"
#include "components/question_card/restyle.h"
#include "components/question_card/ton_carte.h"
#include "ui/theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
// Height of the amber strip; the top margins in arrange() add it so the heading starts below it.
constexpr int kStrip = 6;
constexpr qreal kRadius = 18;
} // namespace

// hasPicture_ is declared before card_ and so is initialised first; it must read the question
// before card_'s initialiser moves it away.
CarteIntrebare::CarteIntrebare(const QString& heading, std::optional<QString> tagText,
                               std::optional<QColor> tagColour, QuestionView question, QSet<QString> selected,
                               QuestionCard::OnChoose onChoose, std::optional<QString> correctAnswers,
                               QWidget* actions, QWidget* parent)
    : QWidget(parent)
    , hasPicture_(question.imageUrl().has_value())
    , headingRow_(new QWidget(this))
    , heading_(new EtichetaMasurata(heading, headingRow_))
    , card_(new QuestionCard(std::move(question), std::move(selected), std::move(onChoose),
                             std::move(correctAnswers), kMaxPoza, actions, true, this)) {
    setObjectName(QStringLiteral("carteIntrebare"));
    heading_->setObjectName(QStringLiteral("titluCarte"));
    heading_->setWordWrap(true);
    auto* row = new QHBoxLayout(headingRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(heading_, 1);
    setTag(std::move(tagText), tagColour);

    auto* column = new QVBoxLayout(this);
    column->setSpacing(0);
    column->addWidget(headingRow_);
    column->addWidget(card_, 1);

    setGraphicsEffect(new RoundedShadow(QColor(0, 0, 0, 40), QPointF(0, 4), 16, kRadius, this));

    arrange();
    PozaMarita::follow(this, [this] { arrange(); });
}

void CarteIntrebare::setAnswerState(QSet<QString> selected, QuestionCard::OnChoose onChoose,
                                    std::optional<QString> correctAnswers) {
    card_->setAnswerState(std::move(selected), std::move(onChoose), std::move(correctAnswers));
}

void CarteIntrebare::setQuestion(const QString& heading, std::optional<QString> tagText,
                                 std::optional<QColor> tagColour, QuestionView question,
                                 QSet<QString> selected, QuestionCard::OnChoose onChoose,
                                 std::optional<QString> correctAnswers, QWidget* actions) {
    hasPicture_ = question.imageUrl().has_value();
    heading_->setText(heading);
    setTag(std::move(tagText), tagColour);
    card_->setQuestion(std::move(question), actions);
    card_->setAnswerState(std::move(selected), std::move(onChoose), std::move(correctAnswers));
    arrange();
}

// No text deletes the tag, which also takes it out of the row's layout; an existing tag is reused,
// and only a missing one is built.
void CarteIntrebare::setTag(std::optional<QString> text, std::optional<QColor> colour) {
    if (!text) {
        delete tag_;
        tag_ = nullptr;
        return;
    }
    if (tag_) {
        tag_->setText(*text);
        tag_->setColour(colour);
        return;
    }
    tag_ = new EtichetaCarte(*text, colour, headingRow_);
    static_cast<QHBoxLayout*>(headingRow_->layout())->addWidget(tag_, 0, Qt::AlignVCenter);
    // A child made while its parent is already on screen starts hidden, as when setQuestion() adds
    // the first tag.
    tag_->show();
}

void CarteIntrebare::arrange() {
    // Remembered so that resizeEvent() can tell when the limit has been crossed.
    narrow_ = ecranIngust(this);
    const bool showHeading = !(hasPicture_ && PozaMarita::flagsOf(this).imageFirst);
    headingRow_->setVisible(showHeading);
    auto* column = static_cast<QVBoxLayout*>(layout());
    // The top margin is 6 + 10 = 16 when narrow and 6 + 16 = 22 otherwise.
    column->setContentsMargins(narrow_ ? QMargins(14, kStrip + 10, 14, 12)
                                       : QMargins(20, kStrip + 16, 20, 20));
    headingRow_->setContentsMargins(0, 0, 0, narrow_ ? 8 : 12);
    // The first arg() fills %1 and %2 together, the second the remaining %3.
    restyle(heading_, QStringLiteral("color: %1; font-family: \"%2\"; font-weight: 700; font-size: %3px;")
                          .arg(TonCarte::of(this).text().name(), Theme::kHeadingFamily)
                          .arg(narrow_ ? 20 : 23));
    update();
}

void CarteIntrebare::paintEvent(QPaintEvent*) {
    const TonCarte ton = TonCarte::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so the 1-pixel border is centred on pixel middles and falls wholly
    // inside the widget.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(frame, kRadius, kRadius);
    p.fillPath(shape, ton.surface());
    p.save();
    // The clip cuts the square strip to the rounded top corners; restore() lifts it before the
    // border is drawn.
    p.setClipPath(shape);
    p.fillRect(QRectF(0, 0, width(), kStrip), ton.amber());
    p.restore();
    if (ton.dark) {
        p.setPen(QPen(ton.neutralBorder(), 1));
        p.drawPath(shape);
    }
}

void CarteIntrebare::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (ecranIngust(this) != narrow_)
        arrange();
}

void CarteIntrebare::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        arrange();
}
