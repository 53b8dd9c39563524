#pragma once

#include <QColor>
#include <QGraphicsEffect>
#include <QPointF>

// A soft shadow under a widget shaped as a rounded rectangle filling its rect. Unlike
// QGraphicsDropShadowEffect it does not render the widget offscreen and blur it on every paint:
// the blurred corner patches are made once per look and stretched to any size, and the widget
// paints straight on top of them.
class RoundedShadow : public QGraphicsEffect {
    Q_OBJECT

public:
    RoundedShadow(const QColor& colour, QPointF offset, qreal blurRadius, qreal cornerRadius,
                  QObject* parent = nullptr);

    QRectF boundingRectFor(const QRectF& rect) const override;

protected:
    void draw(QPainter* painter) override;

private:
    int spread() const;
    QPixmap patches() const;

    QColor colour_;
    QPointF offset_;
    qreal blurRadius_;
    qreal cornerRadius_;
};
