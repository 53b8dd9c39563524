#include "progress/readiness.h"

#include "core/romanian_count.h"
#include "progress/percent.h"

#include <string>

namespace velmora {

double Readiness::percent(const std::vector<Chapter>& chapters) {
    double sum = 0, weights = 0;
    for (const auto& ch : chapters) {
        sum += ch.weight * double(ch.learned) / double(ch.total);
        weights += ch.weight;
    }
    return weights > 0 ? Percent::rounded(100 * sum / weights) : 0;
}

std::int64_t Readiness::weakChapters(const std::vector<Chapter>& chapters) {
    std::int64_t weak = 0;
    for (const auto& ch : chapters)
        weak += Percent::of(ch.learned, ch.total) < chapterReadyPct;
    return weak;
}

bool Readiness::cleanSimulation(bool passed, std::optional<std::int64_t> allowedWrong, std::int64_t wrong) {
    return passed && allowedWrong && 2 * wrong <= *allowedWrong;
}

nlohmann::json Readiness::state(double readiness, std::int64_t weakChapters, std::int64_t cleanInARow,
                                bool passRule) {
    auto missing = nlohmann::json::array();
    if (readiness < readyPct)
        missing.push_back("Nivelul de pregătire trebuie să ajungă la " + Percent::text(readyPct) +
                          "% (acum " + Percent::text(readiness) + "%).");
    if (weakChapters > 0)
        missing.push_back("Mai ai " + countWords(weakChapters, "capitol", "capitole") + " sub " +
                          Percent::text(chapterReadyPct) + "% învățat.");
    if (!passRule)
        missing.push_back("Categoria nu are încă regulile examenului, așa că simulările nu pot fi admise.");
    else if (cleanInARow < simulationsInARow)
        missing.push_back("Mai ai de dat " +
                          countWords(simulationsInARow - cleanInARow, "simulare admisă", "simulări admise") +
                          " la rând, cu cel mult jumătate din greșelile permise.");
    const char* label = missing.empty()               ? "Gata de examen"
                        : readiness < workingFrom     ? "Început"
                        : readiness < almostReadyFrom ? "În lucru"
                                                      : "Aproape gata";
    return {{"label", label}, {"missing", std::move(missing)}};
}

} // namespace velmora
