#pragma once

#include "ui/plain_label.h"

#include <QColor>
#include <optional>

// A small tag of the card heading: white bold condensed text on a rounded box of a colour
// (the card's blue when none).
class EtichetaCarte : public PlainLabel {
    Q_OBJECT

public:
    EtichetaCarte(const QString& text, std::optional<QColor> colour, QWidget* parent = nullptr);

    void setColour(std::optional<QColor> colour);
    // The box colour as drawn now.
    QColor colour() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QColor> colour_;
};
