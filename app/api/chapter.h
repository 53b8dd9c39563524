#pragma once

#include <QJsonObject>
#include <QString>

// One chapter of a category's syllabus.
class Chapter {
public:
    explicit Chapter(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    int id() const;
    // Required: throws MalformedAnswer when missing.
    QString name() const;
    int count() const;

private:
    QJsonObject data_;
};
