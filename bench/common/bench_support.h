#pragma once

#include <QString>
#include <QTest>
#include <vector>

class AppState;
class QAbstractButton;
class QWidget;
class VelmoraApp;

template <class Ready> bool waitFor(Ready ready) {
    return QTest::qWaitFor(ready, 20000);
}

// Resident memory of this process in KiB.
long residentKiB();
// CPU time of this thread in milliseconds: unlike the wall clock, it does not count the time other
// programs on a busy machine take from it, and waiting for the service (its own process, the
// network in Qt's own thread) costs this thread next to nothing.
double threadCpuMs();
// Lets the page settle: posted events, deferred deletions, then a synchronous paint.
void settle(QWidget* window);
QAbstractButton* visibleButton(QWidget* page, const QString& name);

// The application on the service in a 1280×800 window, shown, with the demo learner signed in and
// the home shell open in category B; ends the program when a step does not finish.
struct SignedInApp {
    AppState* state;
    VelmoraApp* app;
};
SignedInApp openSignedIn(QWidget& window, const QString& baseUrl);

// Median, 95th percentile and worst of a series of times.
struct Spread {
    double median;
    double p95;
    double worst;
};
Spread spreadOf(std::vector<double> times);
