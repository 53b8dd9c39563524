#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class DomainsSummary;
class Recommendation;
class SimulationScore;
class TodayPlan;
class TrainStat;

// The texts of the training programme, the today card and the daily steps, from the service's
// figures.

// What the user did in a training scope: not started, answers before the percentage, or the
// correct answers of the window with the percentage.
QString textStat(const TrainStat& stat, int window, int minAnswers);
// The simulations passed out of those done, with their percentage once there is one.
QString textSimulari(const SimulationScore& simulations, int minSimulations);

// The lines under each of the three steps of the programme.
QStringList domainsStepLines(const DomainsSummary& summary);
QStringList allDomainsStepLines(const TrainStat& stat, int window, int minAnswers);
QStringList simulationsStepLines(const SimulationScore& simulations, int minSimulations);

// "Ținta de azi: …", with the simulation when today's plan holds one.
QString todayHeading(const TodayPlan& today);
QString todayExplanation(std::optional<int> daysLeft);
// The answers given today out of the target, today's simulations and the days to the exam.
QString todayStatus(const TodayPlan& today, std::optional<int> daysLeft);
// The share of today's target already answered, within 0..1; 0 without a target.
double todayShare(const TodayPlan& today);

// The daily step the user is at: the first recommended one, "zilnic" when none is.
QString currentStep(const QList<Recommendation>& recommendations);
// The message of a step card: its recommendation's, or the step's own when it has none.
std::optional<QString> stepMessage(const QString& mode, const QList<Recommendation>& recommendations);
