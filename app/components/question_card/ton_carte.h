#pragma once

#include <QColor>

class QWidget;

// The card palette of the question components, in its light or dark variant.
struct TonCarte {
    bool dark = false;

    // The variant for the brightness of the theme the widget is shown with (a light zone counts).
    static TonCarte of(const QWidget* widget);

    QColor text() const { return dark ? QColor(0xFFE8ECF2) : QColor(0xFF1B2029); }
    QColor muted() const { return dark ? QColor(0xFFA6AFBE) : QColor(0xFF586172); }
    QColor surface() const { return dark ? QColor(0xFF12161C) : QColor(Qt::white); }
    QColor neutralBorder() const { return dark ? QColor(0xFF2B323D) : QColor(0xFFDDE2E9); }
    QColor neutralFill() const { return dark ? QColor(0xFF181D25) : QColor(0xFFF1F3F6); }
    QColor blue() const { return dark ? QColor(0xFF2F78C8) : QColor(0xFF0A56A3); }
    QColor blueTint() const { return dark ? QColor(0xFF1B2840) : QColor(0xFFE7EFFA); }
    QColor green() const { return dark ? QColor(0xFF3FAE6E) : QColor(0xFF0A7A3D); }
    QColor red() const { return dark ? QColor(0xFFE5534B) : QColor(0xFFC4141F); }
    QColor amber() const { return QColor(0xFFF7B500); }

    // The colour t of the way from a to b (alpha included): the steps of the components' colour
    // transitions.
    static QColor mix(const QColor& a, const QColor& b, qreal t);

    // colour laid over the surface at the given opacity, as one opaque colour.
    QColor overSurface(const QColor& colour, qreal opacity) const;
};
