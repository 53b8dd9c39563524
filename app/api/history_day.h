#pragma once

#include <QJsonObject>
#include <QString>

// The answers of one UTC day of the progress history.
class HistoryDay {
public:
    explicit HistoryDay(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    // year-month-day, "" when absent.
    QString date() const;
    int answered() const;
    int correct() const;

private:
    QJsonObject data_;
};
