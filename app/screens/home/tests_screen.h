#pragma once

#include "api/progress.h"

#include <QWidget>
#include <functional>

// "Teste": the four daily steps with the one the user is at highlighted, then the exam-like tests
// and the ways to learn.
class TestsScreen : public QWidget {
    Q_OBJECT

public:
    explicit TestsScreen(std::function<void()> openChapters, QWidget* parent = nullptr);

private:
    QWidget* page(const Progress& progress);

    std::function<void()> openChapters_;
};
