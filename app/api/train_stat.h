#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// Running figures of a domain training session.
class TrainStat {
public:
    explicit TrainStat(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    // Percentage over the current window, once the service gives one.
    std::optional<int> pct() const;
    int windowAnswered() const;
    int windowCorrect() const;
    int answeredTotal() const;
    // The colour class the service chose ("verde", "galben", "rosu").
    std::optional<QString> color() const;

private:
    QJsonObject data_;
};
