#pragma once

#include "components/test_layout/stare_intrebare.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class Casuta;

// The numbers 1..n of a test in a wrap, coloured by each question's state; tapping one calls the
// tap action with its index. Only the rows its holder shows (a scroll area's viewport) have a
// number widget: a page of hundreds of steps keeps a few rows of them, moved along as it scrolls.
class GrilaNumere : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGap = 5;

    GrilaNumere(int count, int index, std::function<void(int)> tap,
                std::function<StareIntrebare(int)> stateOf, QWidget* parent = nullptr);

    // Updates the numbers in place.
    void refresh(int count, int index, const std::function<StareIntrebare(int)>& stateOf);
    void setTap(std::function<void(int)> tap) { tap_ = std::move(tap); }
    // The number widget of a question, or nullptr while its row is out of sight.
    Casuta* cell(int index) const;

    // How many cells fit in a row of this width (at least one).
    static int columnsFor(int width);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void watchHolder();
    void place();

    std::function<void(int)> tap_;
    QList<StareIntrebare> states_;
    int index_ = -1;
    // The widgets of the numbers first_ + 0, 1, ...
    QList<Casuta*> cells_;
    int first_ = 0;
    QPointer<QWidget> holder_;
};
