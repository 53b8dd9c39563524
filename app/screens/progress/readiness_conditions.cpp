/*
 * Turns progress figures into three conditions, each with a verdict, a title and a detail text.
 * The first two are computed here from the readiness and chapter percentages, while the third
 * depends on the wording of the missing items.
 */
#include "screens/progress/readiness_conditions.h"

#include "api/formatters.h"
#include "api/progress.h"
#include "components/procente/inel_procent.h"

namespace {

// The titles and details below spell out 90 and 70 as text, so both must change together.
constexpr double kReadyFrom = 90;
constexpr double kChapterLearnedFrom = 70;

// Matches fragments of the message text: an item reworded without either one would let the third
// condition count as met.
bool aboutSimulations(const QString& missing) {
    return missing.contains(QStringLiteral("simul")) || missing.contains(QStringLiteral("regulile"));
}

} // namespace

QList<ReadinessCondition> readinessConditions(const Progress& progress) {
    const double readiness = progress.readinessPct();
    const QList<ChapterProgress> chapters = progress.chapters();
    int weak = 0;
    // A chapter without a learned percentage counts as 0 and so as weak; exactly 70 is enough.
    for (const ChapterProgress& chapter : chapters)
        weak += chapter.totalQuestions() > 0 && chapter.learnedPct().value_or(0) < kChapterLearnedFrom;
    std::optional<QString> simulations;
    for (const QString& missing : progress.missing())
        if (aboutSimulations(missing)) {
            simulations = missing;
            break;
        }
    return {
        {readiness >= kReadyFrom, QStringLiteral("Nivel de pregătire cel puțin 90%"),
         QStringLiteral("acum ") + InelProcent::text(readiness), Marime::pregatire},
        {!chapters.isEmpty() && weak == 0, QStringLiteral("Fiecare capitol învățat cel puțin 70%"),
         weak > 0 ? QStringLiteral("mai ai %1 sub 70%")
                        .arg(nr(weak, QStringLiteral("capitol"), QStringLiteral("capitole")))
                  : QStringLiteral("toate capitolele"),
         Marime::invatat},
        {!simulations,
         QStringLiteral("10 simulări admise la rând, cu cel mult jumătate din greșelile permise"),
         simulations.value_or(QStringLiteral("făcut")), std::nullopt},
    };
}
