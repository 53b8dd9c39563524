#include "api/chapter_progress.h"

#include "api/json_readers.h"

ChapterProgress::ChapterProgress(QJsonObject data)
    : data_(std::move(data)) {}

int ChapterProgress::chapterId() const {
    return readInt(data_.value(QLatin1String("chapterId")));
}

QString ChapterProgress::name() const {
    return readTextOrNone(data_.value(QLatin1String("name"))).value_or(QString());
}

int ChapterProgress::totalQuestions() const {
    return readInt(data_.value(QLatin1String("totalQuestions")));
}

int ChapterProgress::seen() const {
    return readInt(data_.value(QLatin1String("seen")));
}

int ChapterProgress::learned() const {
    return readInt(data_.value(QLatin1String("learned")));
}

int ChapterProgress::wrong() const {
    return readInt(data_.value(QLatin1String("wrong")));
}

std::optional<double> ChapterProgress::learnedPct() const {
    return readRealOrNone(data_.value(QLatin1String("learnedPct")));
}

std::optional<double> ChapterProgress::seenPct() const {
    return readRealOrNone(data_.value(QLatin1String("seenPct")));
}

std::optional<double> ChapterProgress::correctnessPct() const {
    return readRealOrNone(data_.value(QLatin1String("correctnessPct")));
}
