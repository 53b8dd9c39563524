#pragma once

#include "components/test_layout/stare_intrebare.h"

#include <QList>
#include <QWidget>
#include <functional>

class Casuta;

// The numbers 1..n of a test in a wrap, coloured by each question's state; tapping one calls the
// tap action with its index.
class GrilaNumere : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGap = 5;

    GrilaNumere(int count, int index, std::function<void(int)> tap,
                std::function<StareIntrebare(int)> stateOf, QWidget* parent = nullptr);

    // Updates the cells in place.
    void refresh(int count, int index, const std::function<StareIntrebare(int)>& stateOf);
    void setTap(std::function<void(int)> tap) { tap_ = std::move(tap); }
    Casuta* cell(int index) const { return cells_.value(index); }

    // How many cells fit in a row of this width (at least one).
    static int columnsFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void place();

    std::function<void(int)> tap_;
    QList<Casuta*> cells_;
};
