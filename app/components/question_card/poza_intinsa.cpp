#include "components/question_card/poza_intinsa.h"

#include <cmath>

std::optional<QSizeF> PozaIntinsa::dimensiune(qreal width, qreal height, qreal raport) {
    if (!std::isfinite(width) || !std::isfinite(height) || height <= 0)
        return std::nullopt;
    if (width <= height * raport)
        return QSizeF(width, width / raport);
    return QSizeF(std::min(width, 2 * height * raport), height);
}

QRectF PozaIntinsa::zonaPoza() const {
    const std::optional<QSizeF> size = dimensiune(width(), qMin<qreal>(height(), maximumHeight()), raport());
    if (!size)
        return fitted(QSizeF(this->size()));
    return QRectF(QPointF((width() - size->width()) / 2, 0), *size);
}
