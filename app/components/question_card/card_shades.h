#pragma once

#include "components/question_card/ton_carte.h"

#include <functional>
#include <vector>

class QWidget;

// The tone-dependent looks of a widget's parts. Parts are styled when they are built, often before
// the widget is placed in a light zone of the "mixt" theme; the owner calls urmeaza() on every
// palette change and the looks are applied again once the tone under them has changed.
class CardShades {
public:
    explicit CardShades(const QWidget* owner);

    // Applies the look for the current tone now and keeps it for later changes.
    void adauga(std::function<void(const TonCarte&)> aplica);
    void urmeaza();

private:
    const QWidget* owner_;
    TonCarte ton_;
    std::vector<std::function<void(const TonCarte&)>> aplicari_;
};
