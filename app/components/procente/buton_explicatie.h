#pragma once

#include "components/procente/marime.h"

#include <QToolButton>

// A small information button in the primary colour that opens the metric's explanation.
class ButonExplicatie : public QToolButton {
    Q_OBJECT

public:
    explicit ButonExplicatie(Marime marime, QWidget* parent = nullptr);

    static QString indemn(Marime marime);
};
