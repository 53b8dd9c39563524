#pragma once

#include "components/procente/marime.h"

#include <QCoro/QCoroTask>
#include <QDialog>

// The explanation of one metric: what it means, how it grows, how it is computed.
class ExplanationDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kMaxWidth = 520;

    ExplanationDialog(QWidget* parent, Marime marime);
};

// Opens the explanation of the metric over the caller's window and completes when it is closed.
QCoro::Task<> arataExplicatie(QWidget* where, Marime marime);
