#include "ui/color_scheme.h"

#include <algorithm>
#include <cmath>

// Material 3 derives its palettes in the HCT space (CAM16 hue and chroma, CIE L* tone). We keep its
// structure — five key palettes at fixed hue offsets and chromas, roles taken at fixed tones — but
// work in CIE LCh(ab), whose L* is the same tone axis; hue and chroma differ slightly from CAM16,
// which is invisible at the chromas a scheme uses. Colours outside sRGB lose chroma until they fit.
namespace {

constexpr double kPi = 3.14159265358979323846;
// D65 white point.
constexpr double kXn = 0.95047, kYn = 1.0, kZn = 1.08883;

double linearToSrgb(double c) {
    return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
}
double srgbToLinear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
double labF(double t) {
    return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16) / 116;
}
double labFInv(double t) {
    return t * t * t > 216.0 / 24389.0 ? t * t * t : (116 * t - 16) / (24389.0 / 27.0);
}

struct Lch {
    double l, c, h;
};

Lch toLch(const QColor& color) {
    const double r = srgbToLinear(color.redF()), g = srgbToLinear(color.greenF()),
                 b = srgbToLinear(color.blueF());
    const double x = 0.4124 * r + 0.3576 * g + 0.1805 * b;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = 0.0193 * r + 0.1192 * g + 0.9505 * b;
    const double fx = labF(x / kXn), fy = labF(y / kYn), fz = labF(z / kZn);
    const double l = 116 * fy - 16, a = 500 * (fx - fy), bb = 200 * (fy - fz);
    double h = std::atan2(bb, a) * 180 / kPi;
    if (h < 0)
        h += 360;
    return {l, std::hypot(a, bb), h};
}

// Linear sRGB of an LCh colour; components may fall outside [0, 1].
void lchToLinear(const Lch& lch, double rgb[3]) {
    const double a = lch.c * std::cos(lch.h * kPi / 180), b = lch.c * std::sin(lch.h * kPi / 180);
    const double fy = (lch.l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
    const double x = kXn * labFInv(fx), y = kYn * labFInv(fy), z = kZn * labFInv(fz);
    rgb[0] = 3.2406 * x - 1.5372 * y - 0.4986 * z;
    rgb[1] = -0.9689 * x + 1.8758 * y + 0.0415 * z;
    rgb[2] = 0.0557 * x - 0.2040 * y + 1.0570 * z;
}

bool inGamut(const double rgb[3]) {
    return std::all_of(rgb, rgb + 3, [](double c) { return c >= -1e-4 && c <= 1 + 1e-4; });
}

QColor fromLinear(const double rgb[3]) {
    auto channel = [](double c) { return std::clamp(linearToSrgb(std::clamp(c, 0.0, 1.0)), 0.0, 1.0); };
    return QColor::fromRgbF(float(channel(rgb[0])), float(channel(rgb[1])), float(channel(rgb[2])));
}

struct TonalPalette {
    double hue, chroma;

    QColor tone(double t) const {
        double rgb[3];
        lchToLinear({t, chroma, hue}, rgb);
        if (inGamut(rgb))
            return fromLinear(rgb);
        double lo = 0, hi = chroma;
        for (int i = 0; i < 20; ++i) {
            const double mid = (lo + hi) / 2;
            lchToLinear({t, mid, hue}, rgb);
            (inGamut(rgb) ? lo : hi) = mid;
        }
        lchToLinear({t, lo, hue}, rgb);
        return fromLinear(rgb);
    }
};

double rotate(double hue, double by) {
    return std::fmod(hue + by + 360, 360);
}

} // namespace

ColorScheme ColorScheme::fromSeed(const QColor& seed, bool dark) {
    const Lch key = toLch(seed);
    const TonalPalette primary{key.h, std::max(key.c, 48.0)};
    const TonalPalette secondary{key.h, 16};
    const TonalPalette tertiary{rotate(key.h, 60), 24};
    const TonalPalette neutral{key.h, 4};
    const TonalPalette neutralVariant{key.h, 8};
    const TonalPalette errorPalette{rotate(0, 25), 84};

    // Light and dark roles differ only in the tones they take from each palette.
    auto pick = [dark](double lightTone, double darkTone) { return dark ? darkTone : lightTone; };
    ColorScheme s;
    s.dark = dark;
    s.primary = primary.tone(pick(40, 80));
    s.onPrimary = primary.tone(pick(100, 20));
    s.primaryContainer = primary.tone(pick(90, 30));
    s.onPrimaryContainer = primary.tone(pick(10, 90));
    s.secondary = secondary.tone(pick(40, 80));
    s.onSecondary = secondary.tone(pick(100, 20));
    s.secondaryContainer = secondary.tone(pick(90, 30));
    s.onSecondaryContainer = secondary.tone(pick(10, 90));
    s.tertiary = tertiary.tone(pick(40, 80));
    s.onTertiary = tertiary.tone(pick(100, 20));
    s.tertiaryContainer = tertiary.tone(pick(90, 30));
    s.onTertiaryContainer = tertiary.tone(pick(10, 90));
    s.error = errorPalette.tone(pick(40, 80));
    s.onError = errorPalette.tone(pick(100, 20));
    s.errorContainer = errorPalette.tone(pick(90, 30));
    s.onErrorContainer = errorPalette.tone(pick(10, 90));
    s.surface = neutral.tone(pick(98, 6));
    s.onSurface = neutral.tone(pick(10, 90));
    s.surfaceVariant = neutralVariant.tone(pick(90, 30));
    s.onSurfaceVariant = dark ? QColor(Qt::white) : neutralVariant.tone(30);
    s.surfaceContainerLow = neutral.tone(pick(96, 10));
    s.surfaceContainer = neutral.tone(pick(94, 12));
    s.surfaceContainerHigh = neutral.tone(pick(92, 17));
    s.surfaceContainerHighest = neutral.tone(pick(90, 22));
    s.inverseSurface = neutral.tone(pick(20, 90));
    s.onInverseSurface = neutral.tone(pick(95, 20));
    s.inversePrimary = primary.tone(pick(80, 40));
    s.outline = neutralVariant.tone(pick(50, 60));
    s.outlineVariant = neutralVariant.tone(pick(80, 30));
    s.shadow = Qt::black;
    s.scrim = Qt::black;
    return s;
}
