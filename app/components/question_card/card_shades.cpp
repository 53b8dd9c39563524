#include "components/question_card/nuante_carte.h"

NuanteCarte::NuanteCarte(const QWidget* owner)
    : owner_(owner)
    , ton_(TonCarte::of(owner)) {}

void NuanteCarte::adauga(std::function<void(const TonCarte&)> aplica) {
    aplica(ton_);
    aplicari_.push_back(std::move(aplica));
}

void NuanteCarte::urmeaza() {
    const TonCarte ton = TonCarte::of(owner_);
    if (ton.dark == ton_.dark)
        return;
    ton_ = ton;
    for (const auto& aplica : aplicari_)
        aplica(ton_);
}
