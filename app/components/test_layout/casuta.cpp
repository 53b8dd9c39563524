/*
 * Draws one numbered cell by blending two looks, from_ and to_. When the state changes, setState()
 * freezes the blend now on screen into from_, puts the new look in to_ and starts the animation,
 * whose ticks just request a repaint. paintEvent() reads the progress and mixes fill, number,
 * border and width. With the animation stopped the progress counts as 1, so to_ is what shows.
 */
#include "components/test_layout/casuta.h"

#include "components/question_card/ton_carte.h"
#include "components/test_layout/zona_alba.h"
#include "ui/theme.h"

#include <QEvent>
#include <QPainter>

Casuta::Aspect Casuta::aspect(StareIntrebare state, bool current, bool dark) {
    const TonCarte tone{dark};
    Aspect a;
    switch (state) {
    case StareIntrebare::neraspunsa:
        a = {tone.surface(), tone.text(), tone.neutralBorder()};
        break;
    case StareIntrebare::trimisa:
        a.fill = tone.blue();
        break;
    case StareIntrebare::corecta:
        a.fill = tone.green();
        break;
    case StareIntrebare::gresita:
        a.fill = tone.red();
        break;
    }
    // The three answered states share a white number and a border that matches the fill; the
    // unanswered state set its own three colours above.
    if (state != StareIntrebare::neraspunsa) {
        a.number = Qt::white;
        a.border = a.fill;
    }
    // Runs last so that amber replaces whichever border the state chose; the fill still shows the
    // state.
    if (current) {
        a.border = tone.amber();
        a.borderWidth = 3;
    }
    return a;
}

Casuta::Casuta(int number, StareIntrebare state, bool current, QWidget* parent)
    : QAbstractButton(parent)
    , state_(state)
    , current_(current) {
    setNumber(number);
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    // target() reads state_ and current_, so both must be set by now. Equal ends mean the first
    // paint shows the final look.
    from_ = to_ = target();
    animation_.setDuration(200);
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void Casuta::setNumber(int number) {
    number_ = number;
    setObjectName(QStringLiteral("casuta%1").arg(number));
    setText(QString::number(number));
    setAccessibleName(text());
}

void Casuta::reset(int number, StareIntrebare state, bool current) {
    setNumber(number);
    state_ = state;
    current_ = current;
    // Stopping makes paintEvent() use to_ alone, so a reused cell does not fade from the colours
    // of the question it showed before.
    animation_.stop();
    from_ = to_ = target();
    update();
}

Casuta::Aspect Casuta::target() const {
    return aspect(state_, current_, ZonaAlba::isDark(this));
}

void Casuta::setState(StareIntrebare state, bool current) {
    if (state == state_ && current == current_)
        return;
    // Start from what is on screen, so a change during an animation does not jump.
    const qreal t =
        animation_.state() == QAbstractAnimation::Running ? animation_.currentValue().toReal() : 1.0;
    // Needs the old to_ and the progress read before stop(). Halfway from a 1.5 border to a 3
    // border, the new start is 1.5 + 1.5 * 0.5 = 2.25.
    from_ = {TonCarte::mix(from_.fill, to_.fill, t), TonCarte::mix(from_.number, to_.number, t),
             TonCarte::mix(from_.border, to_.border, t),
             from_.borderWidth + (to_.borderWidth - from_.borderWidth) * t};
    state_ = state;
    current_ = current;
    to_ = target();
    animation_.stop();
    animation_.start();
}

void Casuta::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // Colours taken from the old palette are dropped at once instead of being blended into the
        // new ones.
        animation_.stop();
        from_ = to_ = target();
        update();
    }
    QAbstractButton::changeEvent(event);
}

void Casuta::paintEvent(QPaintEvent*) {
    const qreal t =
        animation_.state() == QAbstractAnimation::Running ? animation_.currentValue().toReal() : 1.0;
    const qreal width = from_.borderWidth + (to_.borderWidth - from_.borderWidth) * t;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(TonCarte::mix(from_.border, to_.border, t), width));
    p.setBrush(TonCarte::mix(from_.fill, to_.fill, t));
    // The pen is centred on the outline, so the box shrinks by half the border to keep the stroke
    // inside the widget. A border of 3 gives an inset of 1.5 and a radius of 6.5, which leaves the
    // outer corner at 8.
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    p.drawRoundedRect(box, 8 - width / 2, 8 - width / 2);
    QFont font(Theme::kHeadingFamily);
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    p.setFont(font);
    p.setPen(TonCarte::mix(from_.number, to_.number, t));
    p.drawText(rect(), Qt::AlignCenter, text());
}
