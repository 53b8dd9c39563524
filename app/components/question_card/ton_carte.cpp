#include "components/question_card/ton_carte.h"

#include "components/test_layout/zona_alba.h"

#include <QWidget>

TonCarte TonCarte::of(const QWidget* widget) {
    // The palette is not reliable inside a light zone under the app's dark stylesheet.
    return TonCarte{ZonaAlba::isDark(widget)};
}

QColor TonCarte::mix(const QColor& a, const QColor& b, qreal t) {
    const auto lerp = [t](int x, int y) { return qRound(x + (y - x) * t); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

QColor TonCarte::overSurface(const QColor& colour, qreal opacity) const {
    const QColor base = surface();
    const auto mix = [opacity](int over, int under) {
        return qRound(over * opacity + under * (1 - opacity));
    };
    return QColor(mix(colour.red(), base.red()), mix(colour.green(), base.green()),
                  mix(colour.blue(), base.blue()));
}
