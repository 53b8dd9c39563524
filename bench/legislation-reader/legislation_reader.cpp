// Opens a law chapter of 200 blocks in a 1280×800 window, 30 times, and reports the time from the
// request to the first paint of the chapter; then scrolls it 100 times by a wheel step and 100 times
// by a page, and reports the paint time per step. With --grab <folder> it also saves pictures of the
// chapter and of a thematic page in the dark and the light theme; --openings <n> opens it n times
// instead (a few are enough under callgrind, see the README).

#include "bench_support.h"
#include "components/common/content_page.h"
#include "screens/legislation/lege_capitol_screen.h"
#include "screens/legislation/pagina_lege_screen.h"
#include "screens/legislation/text_run.h"
#include "server_process.h"
#include "shell/velmora_app.h"
#include "state/app_state.h"
#include "ui/navigator.h"
#include "ui/theme.h"
#include "velmora_secure_storage_plugin.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int kOpenings = 30;
constexpr int kBlocks = 200;
constexpr int kWheelStep = 120;
constexpr int kScrollSteps = 100;

// The shape of a long chapter: articles with paragraphs and letters, a note now and then, a
// table and a sign grid.
QJsonArray longChapter() {
    const QString paragraph = QStringLiteral(
        "Conducătorul de vehicul trebuie să respecte regimul legal de viteză și să o adapteze în funcție de "
        "condițiile de drum, astfel încât să poată efectua orice manevră în condiții de siguranță.");
    QJsonArray blocks;
    for (int i = 0; blocks.size() < kBlocks; ++i) {
        blocks.append(QJsonObject{{"t", "art"}, {"x", QStringLiteral("Articolul %1").arg(i + 1)}});
        blocks.append(QJsonObject{{"t", "alin"}, {"nr", "(1)"}, {"nivel", 1}, {"x", paragraph}});
        blocks.append(QJsonObject{{"t", "lit"}, {"nr", "a)"}, {"nivel", 2}, {"x", paragraph.left(90)}});
        blocks.append(QJsonObject{{"t", "lit"}, {"nr", "b)"}, {"nivel", 2}, {"x", paragraph.left(120)}});
        blocks.append(
            QJsonObject{{"t", "alin"}, {"nr", "(2)"}, {"nivel", 1}, {"x", paragraph + u' ' + paragraph}});
        if (i % 10 == 3)
            blocks.append(QJsonObject{{"t", "slab"}, {"x", paragraph.left(70)}});
        if (i % 20 == 7)
            blocks.append(QJsonObject{
                {"t", "tabel"},
                {"randuri",
                 QJsonArray{QJsonObject{{"celule", QJsonArray{"Drumul", "Limită"}}, {"antet", true}},
                            QJsonObject{{"celule", QJsonArray{"Autostradă", "130"}}},
                            QJsonObject{{"celule", QJsonArray{"Drum expres", "135"}}, {"respins", true}}}}});
        if (i % 20 == 15) {
            QJsonArray signs;
            for (const char* name : {"oprire", "cedeaza-trecerea", "drum-cu-prioritate", "accesul-interzis",
                                     "limitare-viteza", "inainte", "parcare", "trecere-pietoni"})
                signs.append(
                    QJsonObject{{"img", QStringLiteral("/img/semne/%1.svg").arg(QLatin1String(name))},
                                {"cod", "Cod"},
                                {"nume", QLatin1String(name)}});
            blocks.append(QJsonObject{{"t", "semne"}, {"semne", signs}});
        }
    }
    while (blocks.size() > kBlocks)
        blocks.removeLast();
    return blocks;
}

// The shipped content plus one law holding the long chapter between two short ones.
bool writeContent(const QString& folder) {
    QDir source(QStringLiteral(VELMORA_CONTENT_DIR));
    for (const QString& entry : source.entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
        if (entry != QLatin1String("legi") && !QFile::link(source.filePath(entry), folder + u'/' + entry))
            return false;
    QDir(folder).mkdir(QStringLiteral("legi"));
    const QJsonObject shortChapter{{"slug", "scurt"},
                                   {"eticheta", "Capitolul I"},
                                   {"titlu", "Scurt"},
                                   {"blocuri", QJsonArray{QJsonObject{{"x", "Text."}}}}};
    QJsonObject last = shortChapter;
    last.insert(QStringLiteral("slug"), QStringLiteral("ultim"));
    const QJsonObject law{{"cod", "lunga"},
                          {"nume", "Legea lungă"},
                          {"titlu", "Legea lungă"},
                          {"consolidare", "01.01.2025"},
                          {"capitole", QJsonArray{shortChapter,
                                                  QJsonObject{{"slug", "lung"},
                                                              {"eticheta", "Capitolul II"},
                                                              {"titlu", "Lung"},
                                                              {"articole", "1–40"},
                                                              {"examen", QJsonArray{6, 10}},
                                                              {"blocuri", longChapter()}},
                                                  last}}};
    QFile file(folder + QStringLiteral("/legi/lunga.json"));
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(law).toJson()) > 0;
}

Spread report(const char* what, const std::vector<double>& times) {
    const Spread spread = spreadOf(times);
    std::printf("%s: median %.2f ms, p95 %.2f ms, worst %.2f ms (%zu samples)\n", what, spread.median,
                spread.p95, spread.worst, times.size());
    return spread;
}

void verdict(const char* what, double figure, double target) {
    std::printf("  %s %.2f ms, target under %.1f ms: %s\n", what, figure, target,
                figure < target ? "met" : "NOT met");
}

// Scrolls by step px kScrollSteps times, turning back at either end, and times each step as the
// scroll plus a synchronous paint of the whole window.
std::vector<double> scrollSteps(QWidget& window, QScrollBar* bar, int step) {
    std::vector<double> times;
    int direction = 1;
    QElapsedTimer timer;
    for (int i = 0; i < kScrollSteps; ++i) {
        if ((direction > 0 && bar->value() >= bar->maximum()) || (direction < 0 && bar->value() <= 0))
            direction = -direction;
        timer.start();
        bar->setValue(bar->value() + direction * step);
        window.repaint();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return times;
}

// Opens the long chapter in place of the previous one and times it from the page's creation (which
// sends the request) to the end of its first paint: the wall clock, and the CPU time of this
// thread, which leaves out the service's work and the time other programs take from a busy
// machine. Kept apart, and out of line, so that callgrind can count only this (--toggle-collect).
Q_NEVER_INLINE void openChapter(QWidget& window, Navigator* navigator, QPointer<LegeCapitolScreen>& chapter,
                                std::vector<double>& openMs, std::vector<double>& openCpuMs) {
    QElapsedTimer timer;
    timer.start();
    const double cpuStart = threadCpuMs();
    auto* page = new LegeCapitolScreen(QStringLiteral("lunga"), QStringLiteral("lung"), navigator);
    if (chapter)
        navigator->replace(page);
    else
        navigator->push(page);
    chapter = page;
    if (!waitFor([&] { return chapter && chapter->findChild<ContentPage*>(); }))
        qFatal("the chapter did not open");
    // A frame is painted only after the layout requests waiting in the queue (they come before
    // paints), so the first paint shows the page at its final geometry.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    window.repaint();
    openMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    openCpuMs.push_back(threadCpuMs() - cpuStart);
}

void save(QWidget& window, const QString& folder, const QString& name) {
    settle(&window);
    if (!window.grab().save(folder + u'/' + name + QStringLiteral(".png")))
        qFatal("a picture could not be saved");
}

// The top of the long chapter, its first table and sign grid, and a thematic page with warnings, in the dark
// then the light theme.
void grabPictures(QWidget& window, AppState* state, Navigator* navigator, const QString& folder) {
    for (const auto& [theme, suffix] : {std::pair{AppState::kTemaIntunecat, QStringLiteral("-dark")},
                                        std::pair{AppState::kTemaLuminos, QStringLiteral("-light")}}) {
        while (state->tema != theme)
            state->comutaTema();
        navigator->replace(new LegeCapitolScreen(QStringLiteral("lunga"), QStringLiteral("lung"), navigator));
        if (!waitFor([&] { return navigator->top()->findChild<TextRun*>(); }))
            qFatal("the chapter did not open");
        save(window, folder, QStringLiteral("chapter") + suffix);
        // The first table, then the first sign grid, at the top of the window.
        auto* body = navigator->top()->findChild<ContentPage*>();
        for (const QString& name : {QStringLiteral("tabel"), QStringLiteral("semne")}) {
            QWidget* block = body->widget()->findChild<QWidget*>(name);
            body->verticalScrollBar()->setValue(block->mapTo(body->widget(), QPoint()).y() - 120);
            save(window, folder, QStringLiteral("chapter-") + name + suffix);
        }
        navigator->replace(new PaginaLegeScreen(QStringLiteral("prioritate-intersectii"), navigator));
        if (!waitFor([&] { return navigator->top()->findChild<TextRun*>(); }))
            qFatal("the page did not open");
        save(window, folder, QStringLiteral("page") + suffix);
    }
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    Theme::loadFonts();
    if (!VelmoraSecureStoragePluginRegisterWithRegistrar(
            VelmoraPluginRegistrarForName(VELMORA_SECURE_STORAGE_PLUGIN_NAME)))
        return 1;
    QTemporaryDir content;
    if (!writeContent(content.path()))
        qFatal("the benchmark content could not be written");
    ServerProcess server({QStringLiteral("--demo"), QStringLiteral("--content"), content.path()});

    QWidget window;
    const SignedInApp signedIn = openSignedIn(window, server.baseUrl());
    Navigator* navigator = signedIn.app->navigator();

    std::vector<double> openMs;
    std::vector<double> openCpuMs;
    QPointer<LegeCapitolScreen> chapter;
    const QStringList args = QCoreApplication::arguments();
    const qsizetype openingsAt = args.indexOf(QStringLiteral("--openings"));
    const int openings = openingsAt >= 0 && openingsAt + 1 < args.size()
                             ? qMax(1, args.at(openingsAt + 1).toInt())
                             : kOpenings;
    for (int i = 0; i < openings; ++i)
        openChapter(window, navigator, chapter, openMs, openCpuMs);
    const Spread open = report("open (request to first paint), wall clock", openMs);
    report("open (request to first paint), CPU of the client thread", openCpuMs);
    verdict("open, median", open.median, 100);
    std::printf("blocks in the chapter: %d, shown by %lld text runs and %lld tables or sign grids\n", kBlocks,
                static_cast<long long>(chapter->findChildren<TextRun*>().size()),
                static_cast<long long>(chapter->findChildren<QWidget*>(QStringLiteral("bloc")).size()));

    auto* body = chapter->findChild<ContentPage*>();
    QScrollBar* bar = body->verticalScrollBar();
    std::printf("chapter height %d px, viewport %d px\n", bar->maximum() + body->viewport()->height(),
                body->viewport()->height());
    const Spread wheel =
        report("scroll by a wheel step (120 px), paint", scrollSteps(window, bar, kWheelStep));
    verdict("wheel step, p95", wheel.p95, 1000.0 / 60);
    bar->setValue(0);
    const Spread page = report("scroll by a page, paint", scrollSteps(window, bar, bar->pageStep()));
    verdict("page step, p95", page.p95, 1000.0 / 60);

    if (const qsizetype at = args.indexOf(QStringLiteral("--grab")); at >= 0 && at + 1 < args.size())
        grabPictures(window, signedIn.state, navigator, args.at(at + 1));
    return 0;
}
