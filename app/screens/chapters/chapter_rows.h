#pragma once

#include "api/chapter.h"
#include "api/chapter_progress.h"

#include <QList>
#include <optional>

// One row of the chapter page: the chapter's place in the catalogue (0 when it is not there), the
// chapter and the user's figures in it when the service has any.
struct ChapterRow {
    int order;
    Chapter chapter;
    std::optional<ChapterProgress> progress;
};

// The rows of the chapter page. In progress mode, when the progress lists chapters, they come in
// its order (weakest first), a chapter missing from the catalogue built from its entry; otherwise
// the catalogue's order.
QList<ChapterRow> chapterRows(const QList<Chapter>& catalogue, const QList<ChapterProgress>& progress,
                              bool progressMode);

// A percentage of a chapter row rounded to a whole number, "–" when absent.
QString rowPercent(std::optional<double> pct);
