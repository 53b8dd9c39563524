#include "api/training_domain.h"

#include "api/json_readers.h"

TrainingDomain::TrainingDomain(QJsonObject data)
    : data_(std::move(data)) {}

int TrainingDomain::id() const {
    return readInt(data_.value(QLatin1String("id")));
}

QString TrainingDomain::name() const {
    return readTextOrNone(data_.value(QLatin1String("name"))).value_or(QString());
}

int TrainingDomain::questionCount() const {
    return readInt(data_.value(QLatin1String("questionCount")));
}

QStringList TrainingDomain::chapterNames() const {
    QStringList names;
    for (const QJsonObject& chapter : readList(data_.value(QLatin1String("chapters"))))
        names << readTextOrNone(chapter.value(QLatin1String("name"))).value_or(QString());
    return names;
}

TrainStat TrainingDomain::stat() const {
    return TrainStat(data_.value(QLatin1String("stat")).toObject());
}
