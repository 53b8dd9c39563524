#include "screens/home/step_texts.h"

#include "api/domains_summary.h"
#include "api/formatters.h"
#include "api/recommendation.h"
#include "api/simulation_score.h"
#include "api/today_plan.h"
#include "api/train_stat.h"
#include "api/wording.h"

#include <algorithm>

namespace {

QString questions(int n) {
    return nr(n, QStringLiteral("întrebare"), QStringLiteral("întrebări"));
}

QString tests(int n) {
    return nr(n, QStringLiteral("grilă"), QStringLiteral("grile"));
}

// What the window's counts cover: the last `window` answers once there are more of them.
QString windowCovers(const TrainStat& stat, int window) {
    return window < stat.answeredTotal() ? QStringLiteral("ultimele %1").arg(window)
                                         : QString::number(stat.windowAnswered());
}

const QString kNotStarted = QStringLiteral("Încă nu ai început.");
const QString kNoTests = QStringLiteral("Încă nu ai făcut nicio grilă.");

} // namespace

QString textStat(const TrainStat& stat, int window, int minAnswers) {
    const int answered = stat.answeredTotal();
    if (answered == 0)
        return kNotStarted;
    if (!stat.pct())
        return QStringLiteral("Ai răspuns la %1. Procentul apare după încă %2.")
            .arg(questions(answered), questions(minAnswers - answered));
    return QStringLiteral("Ai știut %1 din %2 · %3%")
        .arg(stat.windowCorrect())
        .arg(windowCovers(stat, window))
        .arg(*stat.pct());
}

QString textSimulari(const SimulationScore& simulations, int minSimulations) {
    const int done = simulations.done();
    if (done == 0)
        return kNoTests;
    const QString passed = QStringLiteral("Ai trecut %1 din %2").arg(simulations.passed()).arg(tests(done));
    if (!simulations.pct())
        return passed + QStringLiteral(". Procentul apare de la %1.").arg(tests(minSimulations));
    return passed + QStringLiteral(" · %1%").arg(*simulations.pct());
}

QStringList domainsStepLines(const DomainsSummary& summary) {
    return {QStringLiteral("%1 din %2 pe verde")
                .arg(summary.green())
                .arg(nr(summary.domains(), QStringLiteral("domeniu"), QStringLiteral("domenii"))),
            summary.answered() != 0
                ? QStringLiteral("Ai știut %1 din %2").arg(summary.correct()).arg(summary.answered())
                : kNotStarted};
}

QStringList allDomainsStepLines(const TrainStat& stat, int window, int minAnswers) {
    QString first;
    if (stat.answeredTotal() == 0)
        first = kNotStarted;
    else if (!stat.pct())
        first = QStringLiteral("Ai răspuns la %1 din %2").arg(stat.answeredTotal()).arg(minAnswers);
    else
        first =
            QStringLiteral("Ai știut %1 din %2").arg(stat.windowCorrect()).arg(windowCovers(stat, window));
    return {first,
            nr(stat.answeredTotal(), QStringLiteral("întrebare făcută"), QStringLiteral("întrebări făcute")) +
                QStringLiteral(" în total")};
}

QStringList simulationsStepLines(const SimulationScore& simulations, int minSimulations) {
    QStringList lines{
        simulations.done() != 0
            ? QStringLiteral("Ai trecut %1 din %2").arg(simulations.passed()).arg(tests(simulations.done()))
            : kNoTests};
    if (!simulations.pct())
        lines << QStringLiteral("Procentul apare de la ") + tests(minSimulations);
    return lines;
}

QString todayHeading(const TodayPlan& today) {
    QString heading = QStringLiteral("Ținta de azi: ") +
                      nr(today.planTarget(), QStringLiteral("răspuns"), QStringLiteral("răspunsuri"));
    if (today.simulationRequired())
        heading += QStringLiteral(" + 1 simulare");
    return heading;
}

QString todayExplanation(std::optional<int> daysLeft) {
    return daysLeft ? QStringLiteral("Câte răspunsuri să dai azi ca să termini la timp; calculată din zilele "
                                     "rămase până la examen.")
                    : QStringLiteral("Câte răspunsuri să dai azi. Pune data examenului la Progres și o "
                                     "calculăm pentru tine.");
}

QString todayStatus(const TodayPlan& today, std::optional<int> daysLeft) {
    const int target = today.planTarget();
    QString status = QStringLiteral("%1 / %2 ").arg(today.answered()).arg(target) +
                     (target == 1 || target == -1 ? QStringLiteral("răspuns") : QStringLiteral("răspunsuri"));
    if (today.simulationRequired())
        status += QStringLiteral(" · simulări azi: ") + today.simulations();
    if (!daysLeft)
        return status;
    if (*daysLeft == 0)
        return status + QStringLiteral(" · examenul e azi");
    if (*daysLeft == 1)
        return status + QStringLiteral(" · examen mâine");
    return status + QStringLiteral(" · examen în ") +
           nr(*daysLeft, QStringLiteral("zi"), QStringLiteral("zile"));
}

double todayShare(const TodayPlan& today) {
    if (today.planTarget() <= 0)
        return 0;
    return std::clamp(double(today.answered()) / today.planTarget(), 0.0, 1.0);
}

QString currentStep(const QList<Recommendation>& recommendations) {
    for (const Recommendation& r : recommendations)
        if (numarPas(r.mode()))
            return r.mode();
    return QStringLiteral("zilnic");
}

std::optional<QString> stepMessage(const QString& mode, const QList<Recommendation>& recommendations) {
    for (const Recommendation& r : recommendations)
        if (r.mode() == mode)
            return r.message();
    if (mode == QStringLiteral("greseli"))
        return QStringLiteral("Acum nu ai greșeli de reparat.");
    if (mode == QStringLiteral("noi"))
        return QStringLiteral("Ai văzut toată materia.");
    if (mode == QStringLiteral("repetare"))
        return QStringLiteral("Acum nu ai nimic de repetat.");
    return std::nullopt;
}
