#pragma once

#include "components/procente/marime.h"

#include <QWidget>

class QLabel;

// A metric as a labelled bar: title with its explanation button and the value, the short
// description, then a rounded bar filled to the value.
class BaraProcent : public QWidget {
    Q_OBJECT

public:
    BaraProcent(Marime marime, double valoare, int inaltimeBara, QWidget* parent = nullptr);

    void setValoare(double valoare);
    double valoare() const { return valoare_; }

    // "72%", or "72.5%" when the value rounded to one decimal has a fractional part.
    static QString textValoare(double valoare);
    // The filled share of a bar or ring: value / 100 within 0..1 (anything not a number is empty).
    static double umplere(double valoare);

private:
    QLabel* text_;
    QWidget* bara_;
    double valoare_ = 0;
};
