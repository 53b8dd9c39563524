// Moves to the next question of a running simulation 500 times in a 1280×800 window and reports
// the time per move (the click until the window is painted again) and the memory it leaves.

#include "api/api.h"
#include "bench_support.h"
#include "screens/exam/exam_screen.h"
#include "server_process.h"
#include "shell/velmora_app.h"
#include "state/app_state.h"
#include "ui/navigator.h"
#include "ui/theme.h"
#include "velmora_secure_storage_plugin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace {

constexpr int kMoves = 500;

// Stores the reply only once it has arrived, so an engaged optional tells the caller that the
// request finished. Both pointers must stay valid until then, because the coroutine writes through
// them after it resumes.
QCoro::Task<> createExam(AppState* state, std::optional<QJsonObject>* created) {
    const QJsonObject body{{"category", "B"}, {"mode", "simulare"}};
    const QJsonValue answer = co_await state->api().post(QStringLiteral("/api/exams"), body);
    *created = answer.toObject();
}

void report(const char* what, const std::vector<double>& times) {
    const Spread spread = spreadOf(times);
    std::printf("%s per move: median %.2f ms, p95 %.2f ms, worst %.2f ms\n", what, spread.median, spread.p95,
                spread.worst);
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Theme::loadFonts();
    if (!VelmoraSecureStoragePluginRegisterWithRegistrar(
            VelmoraPluginRegistrarForName(VELMORA_SECURE_STORAGE_PLUGIN_NAME)))
        return 1;
    // Declared before the window, so the window is destroyed first and the service outlives it.
    ServerProcess server({QStringLiteral("--demo")});

    QWidget window;
    const SignedInApp opened = openSignedIn(window, server.baseUrl());
    AppState* state = opened.state;
    VelmoraApp* velmora = opened.app;

    std::optional<QJsonObject> created;
    // The returned task is dropped: a QCoro task starts at once and runs on without its handle.
    // The wait below keeps the event loop turning so that the reply can come in.
    createExam(state, &created);
    if (!waitFor([&] { return created.has_value(); }))
        qFatal("the exam was not created");
    Navigator* navigator = velmora->navigator();
    auto* exam = new ExamScreen(ExamView(*created), navigator);
    navigator->push(exam);
    settle(&window);
    // Must be at least 2, since count - 1, the number of moves in one pass, is a divisor in the
    // loop.
    const int count = exam->session().count();
    const long afterFirst = residentKiB();
    const qsizetype widgetsAfterFirst = QApplication::allWidgets().size();

    // Every question and both arrangements seen once: caches are warm from here on.
    long afterFirstPass = -1;
    std::vector<double> ms;
    std::vector<double> cpuMs;
    // Room is reserved up front because ms.push_back runs before the closing CPU reading: a
    // reallocation there would count towards that move.
    ms.reserve(kMoves);
    cpuMs.reserve(kMoves);
    QElapsedTimer timer;
    // With 26 questions, for example, moves 0 to 24 go forward, 25 to 49 go back and move 50 goes
    // forward again. 500 moves then make 20 passes and end on the first question, where the
    // widgets were first counted.
    for (int move = 0; move < kMoves; ++move) {
        // Forward to the last question, then back to the first with "Înapoi", and so on.
        const bool forward = (move / (count - 1)) % 2 == 0;
        QAbstractButton* button =
            visibleButton(exam, forward ? QStringLiteral("inainte") : QStringLiteral("inapoi"));
        // Clicking a disabled button does nothing, so without this check the loop would time moves
        // that never happened.
        if (!button || !button->isEnabled())
            qFatal("no navigation button at move %d", move);
        const double cpuStart = threadCpuMs();
        timer.start();
        button->click();
        // Paints synchronously, so both clocks stop after the new question is on screen.
        settle(&window);
        ms.push_back(timer.nsecsElapsed() / 1e6);
        cpuMs.push_back(threadCpuMs() - cpuStart);
        // Moves count from 0, so this one reaches the last question for the first time: move 24 of
        // 26 questions.
        if (move == count - 2)
            afterFirstPass = residentKiB();
    }
    const long afterMoves = residentKiB();
    const qsizetype widgetsAfterMoves = QApplication::allWidgets().size();

    std::printf("questions in the exam: %d\n", count);
    std::printf("moves: %d at 1280x800\n", kMoves);
    report("wall time", ms);
    report("CPU time", cpuMs);
    std::printf("resident after the first question: %ld KiB\n", afterFirst);
    std::printf("resident after every question was seen once: %ld KiB (%+ld KiB)\n", afterFirstPass,
                afterFirstPass - afterFirst);
    // The first difference includes filling the caches; the second shows only what repeated visits
    // add.
    std::printf("resident after the moves: %ld KiB (%+ld KiB; %+ld KiB since every question was seen)\n",
                afterMoves, afterMoves - afterFirst, afterMoves - afterFirstPass);
    std::printf("widgets after the first question: %lld, after the moves: %lld\n",
                qlonglong(widgetsAfterFirst), qlonglong(widgetsAfterMoves));
    return 0;
}
