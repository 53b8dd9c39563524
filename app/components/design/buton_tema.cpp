#include "components/design/buton_tema.h"

#include "state/app_scope.h"
#include "ui/notices.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>

namespace {
constexpr int kButton = 40;
}

QString ButonTema::chosen(const QString& tema) {
    if (tema == AppState::kTemaMixt)
        return QStringLiteral("Temă: negru cu cartea albă. Întrebările și răspunsurile apar pe alb.");
    if (tema == AppState::kTemaLuminos)
        return QStringLiteral("Temă: alb.");
    return QStringLiteral("Temă: negru.");
}

ButonTema::ButonTema(QWidget* parent)
    : QAbstractButton(parent) {
    setObjectName(QStringLiteral("butonTema"));
    setToolTip(QStringLiteral("Temă: negru / negru cu cartea albă / alb"));
    setAccessibleName(toolTip());
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(kButton, kButton);
    // The step to "mixt" changes only the question cards, so each step says what it chose.
    connect(this, &QAbstractButton::clicked, this, [this] {
        AppState& state = AppScope::read(this);
        // A new theme may rebuild the bar this button sits in.
        const QPointer<Notices> notices = Notices::of(this);
        state.comutaTema();
        if (notices)
            notices->show(chosen(state.tema), Notices::kInfoMs);
    });
}

QSize ButonTema::sizeHint() const {
    return {kButton, kButton};
}

void ButonTema::semiluna(QPainter& painter, double width, const QColor& colour) {
    const double s = width / 24;
    const double r = 8 * s;
    // Two arcs of the same radius between the start and (9.5, 4): clockwise along the short arc,
    // back counter-clockwise along the long one.
    const QPointF start(20 * s, 14.5 * s);
    const QPointF end(9.5 * s, 4 * s);
    const QPointF chordMid = (start + end) / 2;
    const QPointF chord = end - start;
    const double half = std::hypot(chord.x(), chord.y()) / 2;
    const double distance = std::sqrt(std::max(0.0, r * r - half * half));
    const QPointF normal(-chord.y() / (2 * half), chord.x() / (2 * half));
    // Centres on either side of the chord; with y down, the short clockwise arc has its centre on the left.
    const QPointF shortCentre = chordMid + distance * normal;
    const QPointF longCentre = chordMid - distance * normal;
    auto angleOf = [](QPointF centre, QPointF point) {
        return std::atan2(-(point.y() - centre.y()), point.x() - centre.x()) * 180 / M_PI;
    };
    auto sweep = [](double from, double to, bool clockwise) {
        double d = to - from;
        if (clockwise) {
            while (d > 0)
                d -= 360;
        } else {
            while (d < 0)
                d += 360;
        }
        return d;
    };
    QPainterPath path(start);
    const double a1 = angleOf(shortCentre, start);
    path.arcTo(QRectF(shortCentre.x() - r, shortCentre.y() - r, 2 * r, 2 * r), a1,
               sweep(a1, angleOf(shortCentre, end), true));
    const double a2 = angleOf(longCentre, end);
    path.arcTo(QRectF(longCentre.x() - r, longCentre.y() - r, 2 * r, 2 * r), a2,
               sweep(a2, angleOf(longCentre, start), false));
    path.closeSubpath();
    painter.setPen(QPen(colour, 2 * s, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

const QPixmap& ButonTema::moon(const QColor& colour) {
    // Redrawn only when the colour changes.
    const qreal dpr = devicePixelRatioF();
    if (colour != moonColour_ || moon_.devicePixelRatio() != dpr) {
        moonColour_ = colour;
        moon_ = QPixmap(QSize(kMoonSize, kMoonSize) * dpr);
        moon_.setDevicePixelRatio(dpr);
        moon_.fill(Qt::transparent);
        QPainter p(&moon_);
        p.setRenderHint(QPainter::Antialiasing);
        semiluna(p, kMoonSize, colour);
    }
    return moon_;
}

void ButonTema::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Base));
    p.drawEllipse(QRectF(rect()));
    if (isDown() || underMouse()) {
        QColor veil = palette().color(QPalette::WindowText);
        veil.setAlphaF(isDown() ? 0.12 : 0.08);
        p.setBrush(veil);
        p.drawEllipse(QRectF(rect()));
    }
    if (hasFocus()) {
        p.setPen(QPen(palette().color(QPalette::Highlight), 2));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    const QPoint corner((width() - kMoonSize) / 2, (height() - kMoonSize) / 2);
    p.drawPixmap(corner, moon(palette().color(QPalette::WindowText)));
}
