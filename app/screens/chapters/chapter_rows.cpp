#include "screens/chapters/chapter_rows.h"

#include <QHash>
#include <QJsonObject>
#include <cmath>

QList<ChapterRow> chapterRows(const QList<Chapter>& catalogue, const QList<ChapterProgress>& progress,
                              bool progressMode) {
    QHash<int, ChapterProgress> byId;
    for (const ChapterProgress& entry : progress)
        byId.insert(entry.chapterId(), entry);
    QHash<int, qsizetype> position;
    for (qsizetype k = 0; k < catalogue.size(); ++k)
        position.insert(catalogue.at(k).id(), k);

    QList<ChapterRow> rows;
    if (progressMode && !progress.isEmpty()) {
        for (const ChapterProgress& entry : progress) {
            const auto at = position.constFind(entry.chapterId());
            if (at != position.constEnd()) {
                rows.append(ChapterRow{int(*at + 1), catalogue.at(*at), entry});
                continue;
            }
            rows.append(
                ChapterRow{0,
                           Chapter(QJsonObject{{QStringLiteral("id"), entry.chapterId()},
                                               {QStringLiteral("name"), entry.name()},
                                               {QStringLiteral("questionCount"), entry.totalQuestions()}}),
                           entry});
        }
        return rows;
    }
    for (qsizetype k = 0; k < catalogue.size(); ++k) {
        const Chapter& chapter = catalogue.at(k);
        const auto entry = byId.constFind(chapter.id());
        rows.append(
            ChapterRow{int(k + 1), chapter, entry != byId.constEnd() ? std::optional(*entry) : std::nullopt});
    }
    return rows;
}

QString rowPercent(std::optional<double> pct) {
    if (!pct || !std::isfinite(*pct))
        return QStringLiteral("–");
    return QString::number(std::round(*pct), 'f', 0) + QLatin1Char('%');
}
