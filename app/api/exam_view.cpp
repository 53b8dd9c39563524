#include "api/exam_view.h"

#include "api/json_readers.h"

namespace {

template <typename Record> QList<Record> wrapAll(const QJsonValue& list) {
    QList<Record> records;
    for (const QJsonObject& object : readList(list)) {
        records.append(Record(object));
    }
    return records;
}

} // namespace

ExamView::ExamView(QJsonObject data)
    : data_(std::move(data))
    , questions_(wrapAll<ExamQuestion>(data_.value(QLatin1String("questions"))))
    , recommendations_(wrapAll<Recommendation>(data_.value(QLatin1String("recommendations"))))
    , mistakesByChapter_(readList(data_.value(QLatin1String("mistakesByChapter")))) {}

int ExamView::id() const {
    return readInt(data_.value(QLatin1String("id")));
}

QString ExamView::category() const {
    return requireText(data_, QStringLiteral("category"));
}

QString ExamView::mode() const {
    return requireText(data_, QStringLiteral("mode"));
}

int ExamView::questionCount() const {
    return readInt(data_.value(QLatin1String("questionCount")));
}

std::optional<int> ExamView::maxWrong() const {
    return readIntOrNone(data_.value(QLatin1String("maxWrong")));
}

int ExamView::correctCount() const {
    return readInt(data_.value(QLatin1String("correctCount")));
}

int ExamView::wrongCount() const {
    return readInt(data_.value(QLatin1String("wrongCount")));
}

int ExamView::answeredCount() const {
    return readInt(data_.value(QLatin1String("answeredCount")));
}

std::optional<bool> ExamView::passed() const {
    return readBoolOrNone(data_.value(QLatin1String("passed")));
}

bool ExamView::revealsAnswers() const {
    return readFlag(data_.value(QLatin1String("revealsAnswers")));
}

std::optional<QDateTime> ExamView::startedAt() const {
    return readInstant(data_.value(QLatin1String("startedAt")));
}

std::optional<QDateTime> ExamView::deadlineAt() const {
    return readInstant(data_.value(QLatin1String("deadlineAt")));
}

std::optional<std::chrono::milliseconds> ExamView::duration() const {
    const std::optional<QDateTime> start = startedAt();
    const std::optional<QDateTime> end = deadlineAt();
    if (!start || !end) {
        return std::nullopt;
    }
    return std::chrono::milliseconds(start->msecsTo(*end));
}
