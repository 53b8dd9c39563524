/*
 * Keeps a list of look functions, run once on adding and again when the dark flag flips.
 */
#include "components/question_card/card_shades.h"

CardShades::CardShades(const QWidget* owner)
    : owner_(owner)
    , ton_(TonCarte::of(owner)) {}

void CardShades::adauga(const QObject* part, std::function<void(const TonCarte&)> aplica) {
    uitaPartileDisparute();
    aplica(ton_);
    aplicari_.push_back({part, std::move(aplica)});
}

void CardShades::urmeaza() {
    const TonCarte ton = TonCarte::of(owner_);
    // Only dark is compared, so a palette change within the same tone reapplies nothing.
    if (ton.dark == ton_.dark)
        return;
    ton_ = ton;
    uitaPartileDisparute();
    for (const Aplicare& aplicare : aplicari_)
        aplicare.aplica(ton_);
}

void CardShades::uitaPartileDisparute() {
    std::erase_if(aplicari_, [](const Aplicare& aplicare) { return aplicare.part.isNull(); });
}
