#pragma once

#include <QColor>

// Colour roles of a Material-3-style scheme.
struct ColorScheme {
    bool dark = false;
    QColor primary, onPrimary, primaryContainer, onPrimaryContainer;
    QColor secondary, onSecondary, secondaryContainer, onSecondaryContainer;
    QColor tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
    QColor error, onError, errorContainer, onErrorContainer;
    QColor surface, onSurface, surfaceVariant, onSurfaceVariant;
    QColor surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
    QColor inverseSurface, onInverseSurface, inversePrimary;
    QColor outline, outlineVariant, shadow, scrim;

    // Tonal scheme generated from one seed colour, as Material 3 does, in CIE LCh.
    static ColorScheme fromSeed(const QColor& seed, bool dark);
};
