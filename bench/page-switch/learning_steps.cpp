// Takes 300 steps of the learning page in a 1280×800 window: "Verifică" until the answer is shown,
// then "Următoarea întrebare" until the next question is on screen. Reports the client's time per
// step without the service's, and the memory the steps leave.

#include "api/api.h"
#include "screens/learning/learning_screen.h"
#include "server_process.h"
#include "shell/root.h"
#include "shell/root_branch.h"
#include "shell/velmora_app.h"
#include "state/app_state.h"
#include "ui/navigator.h"
#include "ui/theme.h"
#include "velmora_secure_storage_plugin.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kSteps = 300;

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// CPU time of the UI thread: the service runs in its own process and the network in Qt's own
// thread, so waiting for an answer costs this thread next to nothing.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

template <class Ready> bool waitFor(Ready ready) {
    return QTest::qWaitFor(ready, 20000);
}

void settle(QWidget* window) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    window->repaint();
}

QAbstractButton* visibleButton(QWidget* page, const QString& name) {
    for (auto* button : page->findChildren<QAbstractButton*>(name))
        if (button->isVisibleTo(page))
            return button;
    return nullptr;
}

QCoro::Task<> signIn(AppState* state, bool* done) {
    co_await state->start();
    const QJsonObject login{{"email", "elev@velmora.test"}, {"password", "Invat-Zilnic-2025"}};
    const QJsonObject tokens = co_await state->api().authPost(QStringLiteral("/api/auth/login"), login);
    co_await state->loggedInWith(tokens);
    *done = true;
}

// Clicks the button and waits until the page is done with it, painted; the client's CPU time.
double timedClick(QWidget* window, LearningScreen* page, QAbstractButton* button) {
    const double start = threadCpuMs();
    button->click();
    if (!waitFor([&] { return !page->busy(); }))
        qFatal("the step did not finish");
    settle(window);
    return threadCpuMs() - start;
}

void report(const char* what, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%s: median %.2f ms, p95 %.2f ms, worst %.2f ms\n", what, times[times.size() / 2],
                times[times.size() * 95 / 100], times.back());
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Theme::loadFonts();
    if (!VelmoraSecureStoragePluginRegisterWithRegistrar(
            VelmoraPluginRegistrarForName(VELMORA_SECURE_STORAGE_PLUGIN_NAME)))
        return 1;
    ServerProcess server({QStringLiteral("--demo")});

    QWidget window;
    window.resize(1280, 800);
    auto* state = new AppState(std::make_unique<Api>(server.baseUrl()), &window);
    auto* velmora = new VelmoraApp(state, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(velmora);
    window.show();

    bool signedIn = false;
    signIn(state, &signedIn);
    if (!waitFor([&] { return signedIn; }))
        qFatal("sign-in did not finish");
    state->selectCategory(QStringLiteral("B"));
    if (!waitFor([&] { return velmora->findChild<Root*>()->branch() == RootBranch::Shell; }))
        qFatal("the home shell did not open");

    Navigator* navigator = velmora->navigator();
    auto* page = new LearningScreen(QStringLiteral("B"), std::nullopt, std::nullopt, navigator);
    navigator->push(page);
    if (!waitFor([&] { return !page->busy() && !page->steps().isEmpty(); }))
        qFatal("the first question did not come");
    settle(&window);
    const long afterFirst = residentKiB();
    long afterWarmUp = -1;
    const qsizetype widgetsAfterFirst = QApplication::allWidgets().size();

    std::vector<double> verify;
    std::vector<double> next;
    verify.reserve(kSteps);
    next.reserve(kSteps);
    for (int step = 0; step < kSteps; ++step) {
        // The first variant alone: right or wrong, the page does the same work.
        visibleButton(page, QStringLiteral("variantaA"))->click();
        settle(&window);
        QAbstractButton* check = visibleButton(page, QStringLiteral("verify"));
        if (!check || !check->isEnabled())
            qFatal("no \"Verifică\" at step %d", step);
        verify.push_back(timedClick(&window, page, check));
        if (!page->steps().at(page->index()).shown)
            qFatal("no answer shown at step %d", step);
        QAbstractButton* forward = visibleButton(page, QStringLiteral("next"));
        if (!forward)
            qFatal("no \"Următoarea întrebare\" at step %d", step);
        next.push_back(timedClick(&window, page, forward));
        if (page->index() != step + 1)
            qFatal("no next question after step %d", step);
        if (step == 29)
            afterWarmUp = residentKiB();
    }
    const long afterSteps = residentKiB();

    std::printf("steps: %d at 1280x800\n", kSteps);
    report("\"Verifică\" until the answer is shown (client CPU)", verify);
    report("\"Următoarea întrebare\" until the next question is shown (client CPU)", next);
    std::printf("resident after the first question: %ld KiB\n", afterFirst);
    std::printf("resident after 30 steps: %ld KiB\n", afterWarmUp);
    std::printf("resident after %d steps: %ld KiB (%+ld KiB since step 30)\n", kSteps, afterSteps,
                afterSteps - afterWarmUp);
    std::printf("widgets after the first question: %lld, after the steps: %lld\n",
                qlonglong(widgetsAfterFirst), qlonglong(QApplication::allWidgets().size()));
    return 0;
}
