#include "bench_support.h"

#include "api/api.h"
#include "shell/root.h"
#include "shell/root_branch.h"
#include "shell/velmora_app.h"
#include "state/app_state.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFile>
#include <QVBoxLayout>
#include <algorithm>
#include <ctime>

namespace {

// Coroutines take their inputs as parameters: a lambda's captures die with the lambda.
QCoro::Task<> signIn(AppState* state, bool* done) {
    co_await state->start();
    const QJsonObject login{{"email", "elev@velmora.test"}, {"password", "Invat-Zilnic-2025"}};
    const QJsonObject tokens = co_await state->api().authPost(QStringLiteral("/api/auth/login"), login);
    co_await state->loggedInWith(tokens);
    *done = true;
}

} // namespace

long residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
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

SignedInApp openSignedIn(QWidget& window, const QString& baseUrl) {
    window.resize(1280, 800);
    auto* state = new AppState(std::make_unique<Api>(baseUrl), &window);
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
    return {state, velmora};
}

Spread spreadOf(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 95 / 100], times.back()};
}
