// Takes 300 steps (by default) of the learning page in a 1280×800 window: "Verifică" until the answer is
// shown, then "Următoarea întrebare" until the next question is on screen. Reports the client's time per step
// without the service's, and the memory the steps leave. An optional argument sets the number of steps (fewer
// for a run under callgrind).

#include "bench_support.h"
#include "screens/learning/learning_screen.h"
#include "server_process.h"
#include "shell/velmora_app.h"
#include "ui/navigator.h"
#include "ui/theme.h"
#include "velmora_secure_storage_plugin.h"

#include <QAbstractButton>
#include <QApplication>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kSteps = 300;

// Clicks the button and waits until the page is done with it, painted; the client's CPU time.
// Each action has its own function, kept out of line, so a profiler can collect them apart
// (callgrind --toggle-collect='*timedVerify*').
double timedClick(QWidget* window, LearningScreen* page, QAbstractButton* button) {
    const double start = threadCpuMs();
    button->click();
    if (!waitFor([&] { return !page->busy(); }))
        qFatal("the step did not finish");
    settle(window);
    return threadCpuMs() - start;
}

[[gnu::noinline]] double timedVerify(QWidget* window, LearningScreen* page, QAbstractButton* button) {
    return timedClick(window, page, button);
}

[[gnu::noinline]] double timedNext(QWidget* window, LearningScreen* page, QAbstractButton* button) {
    return timedClick(window, page, button);
}

void report(const char* what, const std::vector<double>& times) {
    const Spread spread = spreadOf(times);
    std::printf(
        "%s: median %.2f ms, p95 %.2f ms, worst %.2f ms (target: median under 16 ms, p95 under 33 ms)\n",
        what, spread.median, spread.p95, spread.worst);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int steps = argc > 1 ? std::max(1, std::atoi(argv[1])) : kSteps;
    Theme::loadFonts();
    if (!VelmoraSecureStoragePluginRegisterWithRegistrar(
            VelmoraPluginRegistrarForName(VELMORA_SECURE_STORAGE_PLUGIN_NAME)))
        return 1;
    ServerProcess server({QStringLiteral("--demo")});

    QWidget window;
    VelmoraApp* velmora = openSignedIn(window, server.baseUrl()).app;

    Navigator* navigator = velmora->navigator();
    auto* page = new LearningScreen(QStringLiteral("B"), std::nullopt, std::nullopt, navigator);
    navigator->push(page);
    if (!waitFor([&] { return !page->busy() && !page->steps().isEmpty(); }))
        qFatal("the first question did not come");
    settle(&window);
    const long afterFirst = residentKiB();
    long afterWarmUp = -1;
    qsizetype widgetsAfterWarmUp = -1;
    const qsizetype widgetsAfterFirst = QApplication::allWidgets().size();

    std::vector<double> verify;
    std::vector<double> next;
    verify.reserve(steps);
    next.reserve(steps);
    for (int step = 0; step < steps; ++step) {
        // The first variant alone: right or wrong, the page does the same work.
        visibleButton(page, QStringLiteral("variantaA"))->click();
        settle(&window);
        QAbstractButton* check = visibleButton(page, QStringLiteral("verify"));
        if (!check || !check->isEnabled())
            qFatal("no \"Verifică\" at step %d", step);
        verify.push_back(timedVerify(&window, page, check));
        if (!page->steps().at(page->index()).shown)
            qFatal("no answer shown at step %d", step);
        QAbstractButton* forward = visibleButton(page, QStringLiteral("next"));
        if (!forward)
            qFatal("no \"Următoarea întrebare\" at step %d", step);
        next.push_back(timedNext(&window, page, forward));
        if (page->index() != step + 1)
            qFatal("no next question after step %d", step);
        if (step == 29)
            afterWarmUp = residentKiB();
        if (step == 59)
            widgetsAfterWarmUp = QApplication::allWidgets().size();
    }
    const long afterSteps = residentKiB();

    std::printf("steps: %d at 1280x800\n", steps);
    report("\"Verifică\" until the answer is shown (client CPU)", verify);
    report("\"Următoarea întrebare\" until the next question is shown (client CPU)", next);
    std::printf("resident after the first question: %ld KiB\n", afterFirst);
    std::printf("resident after 30 steps: %ld KiB\n", afterWarmUp);
    std::printf("resident after %d steps: %ld KiB (%+ld KiB since step 30)\n", steps, afterSteps,
                afterSteps - afterWarmUp);
    // The grid's rows in sight fill up during the first steps; from then on the count stays flat.
    std::printf(
        "widgets after the first question: %lld, after 60 steps: %lld, after the steps: %lld (target: "
        "as many as after 60 steps)\n",
        qlonglong(widgetsAfterFirst), qlonglong(widgetsAfterWarmUp),
        qlonglong(QApplication::allWidgets().size()));
    return 0;
}
