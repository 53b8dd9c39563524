#pragma once

#include <QColor>
#include <QString>
#include <optional>

// One counter of the score board.
struct CelulaTablou {
    QString label;                       // small caption, "Timp rămas"
    QString value;                       // the big number or time
    std::optional<QColor> valueColour{}; // none: white
    std::optional<QString> suffix{};     // shown dimmer after the value, "/ 4"
    bool dot = false;                    // a round marker before the value
    std::optional<QColor> dotColour{};   // none: an empty ring
    bool operator==(const CelulaTablou&) const = default;
};
