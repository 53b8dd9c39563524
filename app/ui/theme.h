#pragma once

#include "ui/color_scheme.h"

#include <QFont>
#include <QPalette>
#include <QString>

// Named type styles; labels pick one through the dynamic property "textStyle".
enum class TextStyle {
    DisplaySmall,
    HeadlineLarge,
    HeadlineMedium,
    HeadlineSmall,
    TitleLarge,
    TitleMedium,
    BodyLarge,
    BodyMedium,
    BodySmall,
    LabelLarge,
};

// The application's look for one brightness: colour scheme, palette, fonts and one stylesheet.
class Theme {
public:
    static constexpr QRgb kSeed = 0xFF0A56A3;
    static inline const QString kBodyFamily = QStringLiteral("Barlow");
    static inline const QString kHeadingFamily = QStringLiteral("Barlow Condensed");

    explicit Theme(bool dark);

    // The application's two themes, made once; the light one also dresses the light zones of the
    // "mixt" mode.
    static const Theme& of(bool dark);
    static const Theme& light() { return of(false); }

    // Registers the bundled font files once per process.
    static void loadFonts();

    bool dark() const { return scheme_.dark; }
    const ColorScheme& scheme() const { return scheme_; }
    QPalette palette() const;
    QString styleSheet() const;
    static QFont font(TextStyle style);
    static QString styleName(TextStyle style);

private:
    ColorScheme scheme_;
};
