#pragma once

#include "api/exam_view.h"

#include <QRgb>
#include <QString>
#include <optional>

// How a finished test's outcome is headed: title, Material icon name and colour.
struct Verdict {
    QString title;
    QString icon;
    QRgb colour;
};

// "ADMIS" in green, "RESPINS" in red, or the neutral title in blue for a test without a pass rule.
Verdict verdictOf(std::optional<bool> passed, const QString& neutralTitle);

// "18 corecte, 2 greșite din 26 (6 întrebări fără răspuns)".
QString scoreSummary(const ExamView& exam);
