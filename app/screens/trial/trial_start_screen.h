#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

// The daily guest test's first page: one button per category whose exam rules are known.
class TrialStartScreen : public QWidget {
    Q_OBJECT

public:
    explicit TrialStartScreen(QWidget* parent = nullptr);

private:
    QCoro::Task<> start(QString category);

    bool busy_ = false;
};
