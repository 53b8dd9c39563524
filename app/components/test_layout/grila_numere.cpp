#include "components/test_layout/grila_numere.h"

#include "components/test_layout/casuta.h"

namespace {

constexpr int kStep = Casuta::kSize + GrilaNumere::kGap;

} // namespace

GrilaNumere::GrilaNumere(int count, int index, std::function<void(int)> tap,
                         std::function<StareIntrebare(int)> stateOf, QWidget* parent)
    : QWidget(parent)
    , tap_(std::move(tap)) {
    setObjectName(QStringLiteral("grilaNumere"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    refresh(count, index, stateOf);
}

void GrilaNumere::refresh(int count, int index, const std::function<StareIntrebare(int)>& stateOf) {
    while (cells_.size() > count)
        delete cells_.takeLast();
    for (int i = 0; i < count; ++i) {
        const StareIntrebare state = stateOf ? stateOf(i) : StareIntrebare::neraspunsa;
        if (i < cells_.size()) {
            cells_[i]->setState(state, i == index);
            continue;
        }
        auto* cell = new Casuta(i + 1, state, i == index, this);
        connect(cell, &Casuta::clicked, this, [this, i] {
            if (tap_)
                tap_(i);
        });
        cell->show();
        cells_.append(cell);
    }
    updateGeometry();
    place();
}

int GrilaNumere::columnsFor(int width) {
    return qMax(1, (width + kGap) / kStep);
}

int GrilaNumere::heightForWidth(int width) const {
    if (cells_.isEmpty())
        return 0;
    const int rows = (int(cells_.size()) + columnsFor(width) - 1) / columnsFor(width);
    return rows * kStep - kGap;
}

QSize GrilaNumere::sizeHint() const {
    const int width = 10 * kStep - kGap;
    return {width, heightForWidth(width)};
}

QSize GrilaNumere::minimumSizeHint() const {
    return {Casuta::kSize, 0};
}

void GrilaNumere::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void GrilaNumere::place() {
    const int columns = columnsFor(width());
    for (int i = 0; i < cells_.size(); ++i)
        cells_[i]->move((i % columns) * kStep, (i / columns) * kStep);
}
