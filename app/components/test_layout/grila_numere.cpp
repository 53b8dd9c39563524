/*
 * Shows a long run of numbers with widgets for the visible rows alone. place() does the work: it
 * clips the grid to its parent, turns the visible strip into a range of indexes, and makes cells_
 * match that range by deleting, reusing or creating cells. refresh(), resizing, moving and a
 * resize of the parent all end in place(). The states of all questions stay in states_, so a cell
 * can be filled again when its row returns.
 */
#include "components/test_layout/grila_numere.h"

#include "components/test_layout/casuta.h"

#include <QEvent>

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
    // Comes before refresh(), whose place() call clips against holder_.
    watchHolder();
    refresh(count, index, stateOf);
}

void GrilaNumere::refresh(int count, int index, const std::function<StareIntrebare(int)>& stateOf) {
    const bool grown = count != states_.size();
    states_.resize(count);
    for (int i = 0; i < count; ++i)
        states_[i] = stateOf ? stateOf(i) : StareIntrebare::neraspunsa;
    index_ = index;
    // The height depends on the count alone, so a new index or state needs no new layout.
    if (grown)
        updateGeometry();
    place();
}

Casuta* GrilaNumere::cell(int index) const {
    // cells_ covers the indexes from first_ on without gaps, so the position is a plain
    // subtraction.
    return index >= first_ && index < first_ + cells_.size() ? cells_.at(index - first_) : nullptr;
}

int GrilaNumere::columnsFor(int width) {
    // The last column needs no gap after it, hence the added kGap. Ten columns need 375 pixels:
    // 380 / 38 is 10, while at 374 the result is 9.
    return qMax(1, (width + kGap) / kStep);
}

int GrilaNumere::heightForWidth(int width) const {
    if (states_.isEmpty())
        return 0;
    // Division rounded up: 23 numbers in 10 columns give 32 / 10 = 3 rows, and 3 * 38 - 5 = 109
    // pixels.
    const int rows = (int(states_.size()) + columnsFor(width) - 1) / columnsFor(width);
    return rows * kStep - kGap;
}

QSize GrilaNumere::sizeHint() const {
    const int width = 10 * kStep - kGap;
    return {width, heightForWidth(width)};
}

QSize GrilaNumere::minimumSizeHint() const {
    return {Casuta::kSize, 0};
}

bool GrilaNumere::event(QEvent* event) {
    // A scroll area reparents its widget to the viewport, so the parent seen in the constructor
    // may not be the final one.
    if (event->type() == QEvent::ParentChange)
        watchHolder();
    return QWidget::event(event);
}

// The holder growing shows more rows without resizing or moving the grid.
bool GrilaNumere::eventFilter(QObject* watched, QEvent* event) {
    if (watched == holder_ && event->type() == QEvent::Resize)
        place();
    // The resize is observed, not consumed; the holder still handles it.
    return false;
}

void GrilaNumere::watchHolder() {
    if (holder_ == parentWidget())
        return;
    if (holder_)
        holder_->removeEventFilter(this);
    holder_ = parentWidget();
    if (holder_)
        holder_->installEventFilter(this);
}

void GrilaNumere::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

// A scroll area scrolls its widget by moving it.
void GrilaNumere::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    place();
}

void GrilaNumere::place() {
    const int columns = columnsFor(width());
    QRect seen = rect();
    // The holder's area in grid coordinates. Scrolled by 100 in a holder 200 high, the strip runs
    // from 100 to 299, which is rows 2 to 7; with 10 columns that is indexes 20 up to, not
    // including, 80.
    if (holder_)
        seen &= QRect(mapFrom(holder_, QPoint(0, 0)), holder_->size());
    int first = 0;
    int end = 0;
    if (!seen.isEmpty()) {
        first = qMin(int(states_.size()), seen.top() / kStep * columns);
        end = qMin(int(states_.size()), (seen.bottom() / kStep + 1) * columns);
    }
    // An empty strip leaves first and end at 0, so all cells go.
    while (cells_.size() > end - first)
        delete cells_.takeLast();
    for (int k = 0; k < end - first; ++k) {
        const int i = first + k;
        const bool current = i == index_;
        if (k == cells_.size()) {
            auto* cell = new Casuta(i + 1, states_[i], current, this);
            // The number is read at the time of the click, because scrolling gives the same cell
            // other numbers.
            connect(cell, &Casuta::clicked, this, [this, cell] {
                if (tap_)
                    tap_(cell->number() - 1);
            });
            cell->show();
            cells_.append(cell);
        } else if (cells_[k]->number() != i + 1) {
            // The cell now stands for another question, so it switches at once; the same question
            // goes through setState() and fades.
            cells_[k]->reset(i + 1, states_[i], current);
        } else {
            cells_[k]->setState(states_[i], current);
        }
        // Index 23 in 10 columns lands in column 3, row 2, at (114, 76).
        cells_[k]->move((i % columns) * kStep, (i / columns) * kStep);
    }
    first_ = first;
}
