#include "shell/velmora_app.h"
#include "state/app_state.h"
#include "ui/theme.h"

#include <QApplication>
#include <QPointer>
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
    Theme::loadFonts();
    runModule(static_cast<QWidget*>(view));
}
