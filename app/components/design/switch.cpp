#include "components/design/switch.h"

#include <QPainter>

namespace {

// Material 3 switch measures: the track, the thumb when off and when on, and the room around the
// track that the focus ring takes.
constexpr qreal kTrackWidth = 52;
constexpr qreal kTrackHeight = 32;
constexpr qreal kThumbOff = 16;
constexpr qreal kThumbOn = 24;
constexpr qreal kRing = 4;

QColor withAlpha(QColor colour, qreal alpha) {
    colour.setAlphaF(alpha);
    return colour;
}

} // namespace

Switch::Switch(const QString& accessibleName, QWidget* parent)
    : QAbstractButton(parent) {
    setCheckable(true);
    setAccessibleName(accessibleName);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    slide_.setDuration(kAnimationMs);
    slide_.setEasingCurve(QEasingCurve::OutCubic);
    connect(&slide_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        position_ = value.toReal();
        update();
    });
}

QSize Switch::sizeHint() const {
    return QSize(int(kTrackWidth + 2 * kRing), int(kTrackHeight + 2 * kRing));
}

void Switch::checkStateSet() {
    // Clicks and the space bar come here too. Set before the switch is seen, the thumb starts in
    // place.
    if (isVisible()) {
        slideTo(isChecked());
    } else {
        slide_.stop();
        position_ = isChecked() ? 1 : 0;
    }
    QAbstractButton::checkStateSet();
}

void Switch::slideTo(bool on) {
    const qreal target = on ? 1 : 0;
    if (qFuzzyCompare(position_, target) && slide_.state() != QAbstractAnimation::Running)
        return;
    slide_.stop();
    slide_.setStartValue(position_);
    slide_.setEndValue(target);
    slide_.start();
}

void Switch::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPalette& pal = palette();
    const QColor primary = pal.color(QPalette::Active, QPalette::Highlight);
    const QColor onPrimary = pal.color(QPalette::Active, QPalette::HighlightedText);
    const QColor outline = pal.color(QPalette::Active, QPalette::Mid);
    const QColor onSurface = pal.color(QPalette::Active, QPalette::WindowText);
    const QColor surface = pal.color(QPalette::Active, QPalette::Window);
    const QColor trackOff = pal.color(QPalette::Active, QPalette::Base);
    const bool enabled = isEnabled();
    const bool on = isChecked();

    const QRectF track(kRing, kRing, kTrackWidth, kTrackHeight);
    const qreal radius = kTrackHeight / 2;
    if (hasFocus()) {
        p.setPen(QPen(primary, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(track.adjusted(-3, -3, 3, 3), radius + 3, radius + 3);
    }

    QColor fill = on ? primary : trackOff;
    QColor border = on ? primary : outline;
    if (!enabled) {
        fill = on ? withAlpha(onSurface, 0.12) : withAlpha(trackOff, 0.12);
        border = on ? Qt::transparent : withAlpha(onSurface, 0.12);
    }
    p.setBrush(fill);
    p.setPen(border == Qt::transparent ? QPen(Qt::NoPen) : QPen(border, 2));
    p.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);

    // The thumb grows while it slides to the on side; pressed or hovered it shows a halo.
    qreal size = kThumbOff + (kThumbOn - kThumbOff) * position_;
    if (isDown())
        size = 28;
    const qreal left = track.left() + radius;
    const qreal right = track.right() - radius;
    const QPointF centre(left + (right - left) * position_, track.center().y());
    if (enabled && (underMouse() || isDown())) {
        p.setPen(Qt::NoPen);
        p.setBrush(withAlpha(on ? primary : onSurface, 0.08));
        p.drawEllipse(centre, 20, 20);
    }
    QColor thumb = on ? onPrimary : outline;
    if (!enabled)
        thumb = on ? surface : withAlpha(onSurface, 0.38);
    p.setPen(Qt::NoPen);
    p.setBrush(thumb);
    p.drawEllipse(centre, size / 2, size / 2);
}
