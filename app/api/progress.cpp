#include "api/progress.h"

#include "api/json_readers.h"
#include "api/shown_value.h"

Progress::Progress(QJsonObject data)
    : data_(std::move(data)) {}

double Progress::readinessPct() const {
    return readRealOrNone(data_.value(QLatin1String("readinessPct"))).value_or(0);
}

double Progress::seenPct() const {
    return readRealOrNone(data_.value(QLatin1String("seenPct"))).value_or(0);
}

double Progress::learnedPct() const {
    return readRealOrNone(data_.value(QLatin1String("learnedPct"))).value_or(0);
}

std::optional<double> Progress::correctnessPct() const {
    return readRealOrNone(data_.value(QLatin1String("correctnessPct")));
}

std::optional<double> Progress::correctness7dPct() const {
    return readRealOrNone(data_.value(QLatin1String("correctness7dPct")));
}

int Progress::seen() const {
    return readInt(data_.value(QLatin1String("seen")));
}

int Progress::learned() const {
    return readInt(data_.value(QLatin1String("learned")));
}

int Progress::totalQuestions() const {
    return readInt(data_.value(QLatin1String("totalQuestions")));
}

QString Progress::stateLabel() const {
    return readTextOrNone(data_.value(QLatin1String("state")).toObject().value(QLatin1String("label")))
        .value_or(QString());
}

QStringList Progress::missing() const {
    return readTextsOrNone(data_.value(QLatin1String("state")).toObject().value(QLatin1String("missing")))
        .value_or(QStringList());
}

QList<ChapterProgress> Progress::chapters() const {
    QList<ChapterProgress> list;
    for (const QJsonObject& entry : readList(data_.value(QLatin1String("chapters"))))
        list << ChapterProgress(entry);
    return list;
}

QList<PastSimulation> Progress::lastSimulations() const {
    QList<PastSimulation> list;
    for (const QJsonObject& entry : readList(data_.value(QLatin1String("lastSimulations"))))
        list << PastSimulation(entry);
    return list;
}

std::optional<QString> Progress::averageSimulationScore() const {
    const QJsonValue value = data_.value(QLatin1String("averageSimulationScore"));
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    return shownValue(value);
}

std::optional<TodayPlan> Progress::today() const {
    const QJsonValue value = data_.value(QLatin1String("today"));
    if (!value.isObject())
        return std::nullopt;
    return TodayPlan(value.toObject());
}

int Progress::streakDays() const {
    return readInt(data_.value(QLatin1String("streakDays")));
}

std::optional<int> Progress::daysLeft() const {
    return readIntOrNone(data_.value(QLatin1String("daysLeft")));
}

QList<Recommendation> Progress::recommendations() const {
    QList<Recommendation> list;
    for (const QJsonObject& entry : readList(data_.value(QLatin1String("recommendations"))))
        list << Recommendation(entry);
    return list;
}
