#pragma once

#include "api/goals.h"

#include <QCoro/QCoroTask>
#include <QFrame>
#include <functional>
#include <optional>

class Switch;
class QPushButton;
class QToolButton;

// The exam date with the buttons to choose and clear it, and the daily reminder switch. Every
// change is saved to the service; after a save the page reloads, a failed one leaves the row as
// it was loaded.
class GoalRow : public QFrame {
    Q_OBJECT

public:
    GoalRow(const Goals& goals, QString category, std::function<void()> reload, QWidget* parent = nullptr);

private:
    QCoro::Task<> choose();
    QCoro::Task<> save(std::optional<QDate> examDate, bool dailyReminder);
    void setBusy(bool busy);

    Goals goals_;
    QString category_;
    std::function<void()> reload_;
    QPushButton* choose_;
    QToolButton* clear_ = nullptr;
    Switch* reminder_;
};
