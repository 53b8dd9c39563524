#pragma once

#include "api/progress.h"
#include "api/training_overview.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <functional>
#include <optional>

// "Pornire": the greeting with the readiness level, the three-step training programme, the
// domains, today's target and the ways to the other areas. Every figure is the service's.
class DashboardScreen : public QWidget {
    Q_OBJECT

public:
    // Opens an area of the home shell, with an optional sub-page.
    using Open = std::function<void(int area, std::optional<QString> sub)>;

    explicit DashboardScreen(Open open, QWidget* parent = nullptr);

private:
    struct Figures {
        Progress progress;
        TrainingOverview overview;
    };

    QCoro::Task<Figures> load();
    QWidget* page(const Figures& figures);
    QWidget* todayCard(const TodayPlan& today, std::optional<int> daysLeft, int streakDays, QWidget* parent);
    QCoro::Task<> resendConfirmation();

    Open open_;
};
