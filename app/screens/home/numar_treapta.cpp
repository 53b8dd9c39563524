#include "screens/home/numar_treapta.h"

#include "ui/theme.h"

#include <QPainter>

NumarTreapta::NumarTreapta(int number, int size, QWidget* parent)
    : QWidget(parent)
    , number_(number) {
    setObjectName(QStringLiteral("numarTreapta"));
    setFixedSize(size, size);
    setAccessibleName(QString::number(number));
}

void NumarTreapta::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal size = width();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(0xFFF7B500));
    p.drawRoundedRect(QRectF(rect()), 0.28 * size, 0.28 * size);
    QFont digits(Theme::kHeadingFamily);
    digits.setPixelSize(qRound(0.68 * size));
    digits.setWeight(QFont::ExtraBold);
    p.setFont(digits);
    p.setPen(QColor::fromRgba(0xFF1B2029));
    p.drawText(rect(), Qt::AlignCenter, QString::number(number_));
}
