#pragma once

#include "api/chapter_progress.h"
#include "api/past_simulation.h"
#include "api/recommendation.h"
#include "api/today_plan.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The user's progress in one category, GET /api/me/progress/{category}. Every member is optional.
class Progress {
public:
    explicit Progress(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    // 0 when absent.
    double readinessPct() const;
    double seenPct() const;
    double learnedPct() const;
    // Only when the service sent a number.
    std::optional<double> correctnessPct() const;
    std::optional<double> correctness7dPct() const;
    int seen() const;
    int learned() const;
    int totalQuestions() const;
    // The readiness stage the service names, "" when absent.
    QString stateLabel() const;
    // What is still missing for the exam, in the service's words.
    QStringList missing() const;
    // Weakest first, as the service orders them.
    QList<ChapterProgress> chapters() const;
    QList<PastSimulation> lastSimulations() const;
    // Written as the service sent it; none when absent.
    std::optional<QString> averageSimulationScore() const;
    std::optional<TodayPlan> today() const;
    int streakDays() const;
    // None while no exam date is set.
    std::optional<int> daysLeft() const;
    QList<Recommendation> recommendations() const;

private:
    QJsonObject data_;
};
