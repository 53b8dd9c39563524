#include "components/test_layout/casuta.h"

#include "components/question_card/ton_carte.h"
#include "components/test_layout/zona_alba.h"
#include "ui/theme.h"

#include <QEvent>
#include <QPainter>

Casuta::Aspect Casuta::aspect(StareIntrebare stare, bool curent, bool dark) {
    const TonCarte ton{dark};
    Aspect a;
    switch (stare) {
    case StareIntrebare::neraspunsa:
        a = {ton.surface(), ton.text(), ton.neutralBorder()};
        break;
    case StareIntrebare::trimisa:
        a.fill = ton.blue();
        break;
    case StareIntrebare::corecta:
        a.fill = ton.green();
        break;
    case StareIntrebare::gresita:
        a.fill = ton.red();
        break;
    }
    if (stare != StareIntrebare::neraspunsa) {
        a.number = Qt::white;
        a.border = a.fill;
    }
    if (curent) {
        a.border = ton.amber();
        a.borderWidth = 3;
    }
    return a;
}

Casuta::Casuta(int numar, StareIntrebare stare, bool curent, QWidget* parent)
    : QAbstractButton(parent)
    , stare_(stare)
    , curent_(curent) {
    setObjectName(QStringLiteral("casuta%1").arg(numar));
    setText(QString::number(numar));
    setAccessibleName(text());
    setFixedSize(kSize, kSize);
    setCursor(Qt::PointingHandCursor);
    from_ = to_ = target();
    animation_.setDuration(200);
    animation_.setStartValue(0.0);
    animation_.setEndValue(1.0);
    connect(&animation_, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

Casuta::Aspect Casuta::target() const {
    return aspect(stare_, curent_, ZonaAlba::intunecat(this));
}

void Casuta::setStare(StareIntrebare stare, bool curent) {
    if (stare == stare_ && curent == curent_)
        return;
    // Start from what is on screen, so a change during an animation does not jump.
    const qreal t =
        animation_.state() == QAbstractAnimation::Running ? animation_.currentValue().toReal() : 1.0;
    from_ = {TonCarte::mix(from_.fill, to_.fill, t), TonCarte::mix(from_.number, to_.number, t),
             TonCarte::mix(from_.border, to_.border, t),
             from_.borderWidth + (to_.borderWidth - from_.borderWidth) * t};
    stare_ = stare;
    curent_ = curent;
    to_ = target();
    animation_.stop();
    animation_.start();
}

void Casuta::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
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
    const QRectF box = QRectF(rect()).adjusted(width / 2, width / 2, -width / 2, -width / 2);
    p.drawRoundedRect(box, 8 - width / 2, 8 - width / 2);
    QFont font(Theme::kHeadingFamily);
    font.setPixelSize(16);
    font.setWeight(QFont::Bold);
    p.setFont(font);
    p.setPen(TonCarte::mix(from_.number, to_.number, t));
    p.drawText(rect(), Qt::AlignCenter, text());
}
