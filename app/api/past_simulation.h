#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <optional>

// One finished exam simulation of the progress record.
class PastSimulation {
public:
    explicit PastSimulation(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    int id() const;
    bool passed() const;
    int correct() const;
    int questionCount() const;
    std::optional<QDateTime> finishedAt() const;
    std::optional<int> secondsUsed() const;

private:
    QJsonObject data_;
};
