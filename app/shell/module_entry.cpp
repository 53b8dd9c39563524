#include "shell/velmora_app.h"
#include "state/app_state.h"
#include "ui/theme.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QCoro::Task<> runModule(QPointer<QWidget> view) {
    auto* state = new AppState(nullptr, qApp);
    try {
        co_await state->citesteTema();
    } catch (...) {
        // An unreadable preference leaves the default theme.
    }
    if (!view)
        co_return;
    Theme::loadFonts();
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* app = new VelmoraApp(state, view);
    layout->addWidget(app);
    VelmoraApp::runStart(*state, app);
}

} // namespace

// Called by the engine once the host has registered its plug-ins. The module takes no arguments.
extern "C" Q_DECL_EXPORT void velmora_app_main(void* view, int /*argc*/, const char* const* /*argv*/) {
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));
    runModule(static_cast<QWidget*>(view));
    // The theme is read from the keychain first: the fonts are registered while its daemon answers,
    // and at the latest before the first widget is made.
    QTimer::singleShot(0, qApp, &Theme::loadFonts);
}
