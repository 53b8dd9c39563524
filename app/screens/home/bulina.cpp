#include "screens/home/bulina.h"

#include <QPainter>

Bulina::Bulina(const std::optional<QString>& color, bool onDark, QWidget* parent)
    : QWidget(parent)
    , fill_(fill(color))
    , onDark_(onDark) {
    setObjectName(QStringLiteral("bulina"));
    setFixedSize(kSize, kSize);
    setToolTip(tooltip(color));
    setAccessibleName(toolTip());
}

QColor Bulina::fill(const std::optional<QString>& color) {
    if (color == QStringLiteral("verde"))
        return QColor::fromRgba(0xFF2FB36F);
    if (color == QStringLiteral("galben"))
        return QColor::fromRgba(0xFFF7B500);
    if (color == QStringLiteral("rosu"))
        return QColor::fromRgba(0xFFE5393F);
    return {};
}

QString Bulina::tooltip(const std::optional<QString>& color) {
    if (color == QStringLiteral("verde"))
        return QStringLiteral("Verde: cel puțin 90%");
    if (color == QStringLiteral("galben"))
        return QStringLiteral("Galben: între 50% și 90%");
    if (color == QStringLiteral("rosu"))
        return QStringLiteral("Roșu: sub 50%");
    return QStringLiteral("Procentul nu a apărut încă");
}

void Bulina::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (fill_.isValid()) {
        p.setPen(Qt::NoPen);
        p.setBrush(fill_);
        p.drawEllipse(QRectF(rect()));
        return;
    }
    const QColor ring = onDark_ ? QColor(255, 255, 255, 138) : palette().color(QPalette::Mid);
    p.setPen(QPen(ring, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
}
