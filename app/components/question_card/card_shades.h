#pragma once

#include "components/question_card/ton_carte.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

// The tone-dependent looks of a widget's parts. Parts are styled when they are built, often before
// the widget is placed in a light zone of the "mixt" theme; the owner calls urmeaza() on every
// palette change and the looks are applied again once the tone under them has changed. A part
// may go before its owner (a refilled panel, a video that takes its heading away); its look goes
// with it.
class CardShades {
public:
    explicit CardShades(const QWidget* owner);

    // Applies the look for the current tone now and keeps it for later changes while the part lives.
    void adauga(const QObject* part, std::function<void(const TonCarte&)> aplica);
    void urmeaza();
    const TonCarte& ton() const { return ton_; }

private:
    struct Aplicare {
        QPointer<const QObject> part;
        std::function<void(const TonCarte&)> aplica;
    };

    void uitaPartileDisparute();

    const QWidget* owner_;
    TonCarte ton_;
    std::vector<Aplicare> aplicari_;
};
