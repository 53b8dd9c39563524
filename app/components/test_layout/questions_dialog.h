#pragma once

#include "components/test_layout/stare_intrebare.h"

#include <QDialog>
#include <functional>
#include <optional>

class GrilaNumere;

// "Întrebările": the number grid of a test in a dialog (narrow windows). Tapping a number
// closes it with that index chosen; "Închide" closes it with none.
class QuestionsDialog : public QDialog {
    Q_OBJECT

public:
    QuestionsDialog(QWidget* parent, int count, int index, const std::function<StareIntrebare(int)>& stateOf);

    std::optional<int> chosen() const { return chosen_; }
    GrilaNumere* grid() const { return grid_; }

private:
    GrilaNumere* grid_;
    std::optional<int> chosen_;
};
