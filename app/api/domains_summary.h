#pragma once

#include <QJsonObject>
#include <QString>
#include <optional>

// Step 1 of the training programme over every domain together.
class DomainsSummary {
public:
    explicit DomainsSummary(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    int domains() const;
    // Domains whose dot is green.
    int green() const;
    int answered() const;
    int correct() const;
    std::optional<int> pct() const;
    std::optional<QString> color() const;

private:
    QJsonObject data_;
};
