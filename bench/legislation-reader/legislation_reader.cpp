// Opens a law chapter of 200 blocks in a 1280×800 window, 30 times, and reports the time from the
// request to the first paint of the chapter; then scrolls it from top to bottom in wheel-sized steps
// and reports the paint time per step.

#include "bench_support.h"
#include "components/common/content_page.h"
#include "screens/legislation/lege_capitol_screen.h"
#include "server_process.h"
#include "shell/velmora_app.h"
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
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kOpenings = 30;
constexpr int kBlocks = 200;
constexpr int kWheelStep = 120;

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

void report(const char* what, const std::vector<double>& times) {
    const Spread spread = spreadOf(times);
    std::printf("%s: median %.2f ms, p95 %.2f ms, worst %.2f ms (%zu samples)\n", what, spread.median,
                spread.p95, spread.worst, times.size());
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
    Navigator* navigator = openSignedIn(window, server.baseUrl()).app->navigator();

    // From the page's creation (which sends the request) to the end of its first paint.
    std::vector<double> openMs;
    QPointer<LegeCapitolScreen> chapter;
    for (int i = 0; i < kOpenings; ++i) {
        QElapsedTimer timer;
        timer.start();
        auto* page = new LegeCapitolScreen(QStringLiteral("lunga"), QStringLiteral("lung"), navigator);
        if (chapter)
            navigator->replace(page);
        else
            navigator->push(page);
        chapter = page;
        if (!waitFor([&] { return chapter && chapter->findChild<ContentPage*>(); }))
            qFatal("the chapter did not open");
        window.repaint();
        openMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report("open (request to first paint)", openMs);
    std::printf("blocks in the chapter: %lld\n",
                static_cast<long long>(chapter->findChildren<QWidget*>(QStringLiteral("bloc")).size()));

    // Wheel-sized steps down to the end, each painted synchronously.
    auto* body = chapter->findChild<ContentPage*>();
    QScrollBar* bar = body->verticalScrollBar();
    std::vector<double> stepMs;
    QElapsedTimer timer;
    for (int value = 0; value <= bar->maximum(); value += kWheelStep) {
        timer.start();
        bar->setValue(value);
        window.repaint();
        stepMs.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("chapter height %d px, %zu steps of %d px\n", bar->maximum() + body->viewport()->height(),
                stepMs.size(), kWheelStep);
    report("scroll step (paint)", stepMs);
    std::sort(stepMs.begin(), stepMs.end());
    std::printf("frames per second at the median step: %.0f, at the worst: %.0f\n",
                1000.0 / stepMs[stepMs.size() / 2], 1000.0 / stepMs.back());
    return 0;
}
