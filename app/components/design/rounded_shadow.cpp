#include "components/design/rounded_shadow.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPathItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QtMath>
#include <qdrawutil.h>

RoundedShadow::RoundedShadow(const QColor& colour, QPointF offset, qreal blurRadius, qreal cornerRadius,
                             QObject* parent)
    : QGraphicsEffect(parent)
    , colour_(colour)
    , offset_(offset)
    , blurRadius_(blurRadius)
    , cornerRadius_(cornerRadius) {}

// How far the blur reaches beyond the shape: three standard deviations, as Qt's blur filter.
int RoundedShadow::spread() const {
    return qCeil(blurRadius_ * 1.5);
}

QRectF RoundedShadow::boundingRectFor(const QRectF& rect) const {
    const int s = spread();
    return rect.united(rect.adjusted(-s, -s, s, s).translated(offset_));
}

// A blurred rounded rectangle just large enough for its corners and edges to be whole; its
// middle row and column are flat and stretch to any size. A blur needs no more than one pixel
// per logical pixel, even on dense screens.
QPixmap RoundedShadow::patches() const {
    const QString key = QStringLiteral("umbra:%1:%2:%3")
                            .arg(colour_.name(QColor::HexArgb))
                            .arg(blurRadius_)
                            .arg(cornerRadius_);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    const int s = spread();
    const int corner = qCeil(cornerRadius_);
    const int side = 2 * (corner + s) + 1;
    const int full = side + 2 * s;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(s, s, side, side), cornerRadius_, cornerRadius_);
    QGraphicsScene scene(0, 0, full, full);
    auto* item = scene.addPath(shape, Qt::NoPen, colour_);
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(blurRadius_);
    blur->setBlurHints(QGraphicsBlurEffect::QualityHint);
    item->setGraphicsEffect(blur);

    QImage image(full, full, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, full, full), scene.sceneRect());
    painter.end();
    pixmap = QPixmap::fromImage(image);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void RoundedShadow::draw(QPainter* painter) {
    const QRectF source = sourceBoundingRect(Qt::LogicalCoordinates);
    const int s = spread();
    const int edge = qCeil(cornerRadius_) + 2 * s;
    const QRect target = source.toAlignedRect().adjusted(-s, -s, s, s).translated(offset_.toPoint());
    const QMargins margins(edge, edge, edge, edge);
    if (target.width() > 2 * edge && target.height() > 2 * edge)
        qDrawBorderPixmap(painter, target, margins, patches());
    drawSource(painter);
}
