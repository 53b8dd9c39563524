#pragma once

#include "components/procente/marime.h"

#include <QList>
#include <QString>
#include <optional>

class Progress;

// One of the three conditions of "Gata de examen", judged from the service's figures.
struct ReadinessCondition {
    bool met;
    QString title;
    QString detail;
    std::optional<Marime> marime;
};

// Readiness of at least 90, every chapter that has questions learned at least 70% (and at least
// one chapter), and no missing item about the simulations.
QList<ReadinessCondition> readinessConditions(const Progress& progress);
