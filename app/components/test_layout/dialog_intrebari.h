#pragma once

#include "components/test_layout/stare_intrebare.h"

#include <QDialog>
#include <functional>
#include <optional>

class GrilaNumere;

// "Întrebările": the number grid of a test in a dialog (narrow windows). Tapping a number
// closes it with that index chosen; "Închide" closes it with none.
class DialogIntrebari : public QDialog {
    Q_OBJECT

public:
    DialogIntrebari(QWidget* parent, int count, int index, const std::function<StareIntrebare(int)>& stateOf);

    std::optional<int> aleasa() const { return aleasa_; }
    GrilaNumere* grila() const { return grila_; }

private:
    GrilaNumere* grila_;
    std::optional<int> aleasa_;
};
