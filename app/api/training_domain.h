#pragma once

#include "api/train_stat.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

// One domain of the training overview with the user's score in it.
class TrainingDomain {
public:
    explicit TrainingDomain(QJsonObject data);

    const QJsonObject& data() const { return data_; }

    int id() const;
    QString name() const;
    int questionCount() const;
    QStringList chapterNames() const;
    // Empty while the domain was never trained.
    TrainStat stat() const;

private:
    QJsonObject data_;
};
