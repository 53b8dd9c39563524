#pragma once

#include "api/goals.h"
#include "api/history_day.h"
#include "api/progress.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class ContentPage;

// "Progres": the summary ("rezumat", the default) with readiness against "Gata de examen", the
// percentages and the chapters; the simulations ("simulari"); or the last 30 days with the exam
// date and the reminder ("evolutie").
class ProgressScreen : public QWidget {
    Q_OBJECT

public:
    ProgressScreen(std::optional<QString> sub, std::function<void()> openChapters, QWidget* parent = nullptr);

private:
    struct Figures {
        Progress progress;
        QList<HistoryDay> history;
        Goals goals;
    };

    QCoro::Task<Figures> load();
    QWidget* page(const Figures& figures, const std::function<void()>& reload);
    void addSummary(ContentPage* content, const Progress& progress);
    void addSimulations(ContentPage* content, const Progress& progress);
    void addEvolution(ContentPage* content, const Figures& figures, const std::function<void()>& reload);

    QString sub_;
    std::function<void()> openChapters_;
};
