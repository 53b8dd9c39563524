#pragma once

#include <QWidget>

class TrainingOverview;

// "Testare pe domenii": the domains with the user's training score in each; a click starts the
// training of that domain.
class DomeniiScreen : public QWidget {
    Q_OBJECT

public:
    explicit DomeniiScreen(QWidget* parent = nullptr);

private:
    QWidget* page(const TrainingOverview& overview);
};
