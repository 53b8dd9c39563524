#pragma once

#include "screens/home/clickable_card.h"

class TrainingDomain;

// A domain as a card: its dot, name, questions and chapters, the user's score in it and the
// percentage; a click runs the action.
class RandDomeniu : public ClickableCard {
    Q_OBJECT

public:
    RandDomeniu(const TrainingDomain& domain, int window, int minAnswers, std::function<void()> action,
                QWidget* parent = nullptr);

    // "N întrebări · M capitole: a; b".
    static QString contentLine(const TrainingDomain& domain);
};
