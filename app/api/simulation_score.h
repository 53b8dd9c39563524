#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// Step 3 of the training programme: the exam simulations done and passed.
class SimulationScore {
public:
    explicit SimulationScore(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    int done() const;
    int passed() const;
    std::optional<int> pct() const;
    std::optional<QString> color() const;

private:
    QJsonObject data_;
};
