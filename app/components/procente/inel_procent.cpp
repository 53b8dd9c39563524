#include "components/procente/inel_procent.h"

#include "components/procente/bara_procent.h"
#include "ui/theme.h"

#include <QPainter>
#include <cmath>

namespace {

constexpr qreal kStroke = 8;

} // namespace

InelProcent::InelProcent(double valoare, const QString& eticheta, QWidget* parent)
    : QWidget(parent)
    , valoare_(valoare)
    , eticheta_(eticheta) {
    setObjectName(QStringLiteral("inelProcent"));
    setFixedSize(kSize, kSize);
    setAccessibleName(text(valoare) + QLatin1Char(' ') + eticheta);
}

void InelProcent::setValoare(double valoare) {
    valoare_ = valoare;
    setAccessibleName(text(valoare) + QLatin1Char(' ') + eticheta_);
    update();
}

QColor InelProcent::culoare(double valoare) {
    if (valoare >= 85)
        return QColor::fromRgba(kVerde);
    if (valoare >= 50)
        return QColor::fromRgba(kGalben);
    return Qt::white;
}

QString InelProcent::text(double valoare) {
    const double rounded = std::isfinite(valoare) ? std::round(valoare) : 0.0;
    return QString::number(rounded, 'f', 0) + QLatin1Char('%');
}

void InelProcent::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);

    p.setPen(QPen(QColor(255, 255, 255, 38), kStroke));
    p.drawEllipse(ring);
    const double share = BaraProcent::umplere(valoare_);
    if (share > 0) {
        p.setPen(QPen(culoare(valoare_), kStroke, Qt::SolidLine, Qt::RoundCap));
        // Qt angles are in 1/16 degree, counter-clockwise from three o'clock: start at the top
        // and run clockwise.
        p.drawArc(ring, 90 * 16, -qRound(share * 360 * 16));
    }

    QFont number(Theme::kHeadingFamily);
    number.setPixelSize(24);
    number.setWeight(QFont::ExtraBold);
    p.setPen(Qt::white);
    p.setFont(number);
    const QRectF top(0, 18, width(), 30);
    p.drawText(top, Qt::AlignHCenter | Qt::AlignBottom, text(valoare_));

    QFont small(Theme::kBodyFamily);
    small.setPixelSize(11);
    small.setWeight(QFont::DemiBold);
    p.setFont(small);
    p.setPen(QColor(255, 255, 255, 204));
    const QRectF bottom(10, 48, width() - 20, 16);
    p.drawText(bottom, Qt::AlignHCenter | Qt::AlignTop,
               p.fontMetrics().elidedText(eticheta_, Qt::ElideRight, int(bottom.width())));
}
