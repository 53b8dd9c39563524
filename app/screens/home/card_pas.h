#pragma once

#include "screens/home/clickable_card.h"

#include <QList>
#include <optional>

class Recommendation;
struct Pas;

// One of the four daily steps: its number, name, what it holds and why it helps, and the
// service's message. The step the user is at is yellow; a recommended one has a blue number.
class CardPas : public ClickableCard {
    Q_OBJECT

public:
    enum class Look { Current, Recommended, Quiet };
    Q_ENUM(Look)

    CardPas(int number, const Pas& step, const QList<Recommendation>& recommendations, bool current,
            QWidget* parent = nullptr);

    Look look() const { return look_; }

private:
    Look look_;
};
