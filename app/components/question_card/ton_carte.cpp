#include "components/question_card/ton_carte.h"

#include <QPalette>
#include <QWidget>

TonCarte TonCarte::of(const QWidget* widget) {
    return TonCarte{widget->palette().color(QPalette::Window).lightness() < 128};
}

QColor TonCarte::overSurface(const QColor& colour, qreal opacity) const {
    const QColor base = surface();
    const auto mix = [opacity](int over, int under) {
        return qRound(over * opacity + under * (1 - opacity));
    };
    return QColor(mix(colour.red(), base.red()), mix(colour.green(), base.green()),
                  mix(colour.blue(), base.blue()));
}
