#include "components/question_card/card_shades.h"

CardShades::CardShades(const QWidget* owner)
    : owner_(owner)
    , ton_(TonCarte::of(owner)) {}

void CardShades::adauga(std::function<void(const TonCarte&)> aplica) {
    aplica(ton_);
    aplicari_.push_back(std::move(aplica));
}

void CardShades::urmeaza() {
    const TonCarte ton = TonCarte::of(owner_);
    if (ton.dark == ton_.dark)
        return;
    ton_ = ton;
    for (const auto& aplica : aplicari_)
        aplica(ton_);
}
