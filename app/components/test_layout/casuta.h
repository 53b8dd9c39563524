#pragma once

#include "components/test_layout/stare_intrebare.h"

#include <QAbstractButton>
#include <QColor>
#include <QVariantAnimation>

// One number of the question grid, coloured by the question's state; the current question
// gains a thick amber border. Colour changes animate over 200 ms.
class Casuta : public QAbstractButton {
    Q_OBJECT

public:
    static constexpr int kSize = 33;

    struct Aspect {
        QColor fill;
        QColor number;
        QColor border;
        qreal borderWidth = 1.5;
        bool operator==(const Aspect&) const = default;
    };
    // Colours of the card palette for the theme's brightness.
    static Aspect aspect(StareIntrebare state, bool current, bool dark);

    Casuta(int number, StareIntrebare state, bool current, QWidget* parent = nullptr);

    void setState(StareIntrebare state, bool current);
    // Shows another question's number and state at once, as a grid reusing the cell does.
    void reset(int number, StareIntrebare state, bool current);
    int number() const { return number_; }
    StareIntrebare state() const { return state_; }
    bool current() const { return current_; }

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    Aspect target() const;
    void setNumber(int number);

    int number_ = 0;
    StareIntrebare state_;
    bool current_;
    Aspect from_;
    Aspect to_;
    QVariantAnimation animation_;
};
