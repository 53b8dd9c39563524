#pragma once

#include <QDate>
#include <QGradientStops>
#include <QString>

class QPainter;
class QRect;

// The road photograph filling a box, cropped around its centre and never stretched.
void drawRoadPhoto(QPainter& painter, const QRect& box);
// The road photograph under a vertical shade.
void paintRoadPhoto(QPainter& painter, const QRect& box, const QGradientStops& shade);

// The study season shown on the road pictures: this year, an en dash, the next (2026–2027).
QString yearSpan(const QDate& today);
