#pragma once

#include <QJsonObject>
#include <QString>

// A suggested next test.
class Recommendation {
public:
    explicit Recommendation(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    // Both required: throw MalformedAnswer when missing.
    QString mode() const;
    QString message() const;

private:
    QJsonObject data_;
};
