#pragma once

#include <QWidget>
#include <functional>

class TrainingDomain;
class TrainingOverview;

// The domains of the training overview in the service's order; a click opens one.
class ListaDomenii : public QWidget {
    Q_OBJECT

public:
    ListaDomenii(const TrainingOverview& overview, std::function<void(const TrainingDomain&)> open,
                 QWidget* parent = nullptr);
};
