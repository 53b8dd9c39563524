#pragma once

#include "api/domains_summary.h"
#include "api/simulation_score.h"
#include "api/train_stat.h"
#include "api/training_domain.h"

#include <QJsonObject>
#include <QList>

// The training programme's figures, GET /api/me/training/{category}: the three steps and the
// domains.
class TrainingOverview {
public:
    explicit TrainingOverview(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    // The answers before a percentage shows (10 when absent).
    int minAnswers() const;
    // The answers a percentage covers (26 when absent).
    int window() const;
    // The simulations before their percentage shows (3 when absent).
    int minSimulations() const;
    DomainsSummary domainsSummary() const;
    TrainStat allDomains() const;
    SimulationScore simulations() const;
    QList<TrainingDomain> domains() const;

private:
    QJsonObject data_;
};
