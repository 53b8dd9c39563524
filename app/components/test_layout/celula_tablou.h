#pragma once

#include <QColor>
#include <QString>
#include <optional>

// One counter of the score board.
struct CelulaTablou {
    QString eticheta;                       // small caption, "Timp rămas"
    QString valoare;                        // the big number or time
    std::optional<QColor> culoareValoare{}; // none: white
    std::optional<QString> sufix{};         // shown dimmer after the value, "/ 4"
    bool punct = false;                     // a round marker before the value
    std::optional<QColor> culoarePunct{};   // none: an empty ring
    bool operator==(const CelulaTablou&) const = default;
};
