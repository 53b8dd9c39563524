#pragma once

#include <QJsonObject>
#include <QString>

// Today's part of the study plan, as the progress record gives it.
class TodayPlan {
public:
    explicit TodayPlan(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    int planTarget() const;
    int answered() const;
    bool simulationRequired() const;
    bool planDone() const;
    // The simulations taken today, written as the service sent them.
    QString simulations() const;

private:
    QJsonObject data_;
};
