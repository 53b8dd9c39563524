#include "engine.h"

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>

namespace {

QString resolvedPath(const char* path) {
    // Hosts describe their data folder relative to the executable, never to the working directory.
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromUtf8(path ? path : ""));
}

void printError(const QString& message) {
    std::fputs(("Velmora engine: " + message + '\n').toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

} // namespace

std::unique_ptr<Engine> Engine::create(const VelmoraEngineProperties& properties) {
    std::unique_ptr<Engine> engine(new Engine);
    if (!engine->startQt() || !engine->loadModule(resolvedPath(properties.module_path)))
        return nullptr;
    QDir::addSearchPath(QStringLiteral("assets"), resolvedPath(properties.assets_path));
    for (int i = 0; i < properties.entrypoint_argc; ++i) {
        const char* argument = properties.entrypoint_argv ? properties.entrypoint_argv[i] : nullptr;
        engine->arguments_.emplace_back(argument ? argument : "");
    }
    return engine;
}

Engine::~Engine() {
    context_.reset();
    if (application_) {
        // Objects the module scheduled for deletion go while Qt still runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        application_.reset();
    }
}

bool Engine::startQt() {
    if (QCoreApplication::instance()) {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
            printError(QStringLiteral("the running Qt application cannot show widgets"));
            return false;
        }
    } else {
        // Qt reads its own options from these; the host's arguments belong to the module.
        static int argc = 1;
        static char programName[] = "velmora";
        static char* argv[] = {programName, nullptr};
        QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
            Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
        application_ = std::make_unique<QApplication>(argc, argv);
    }
    context_ = std::make_unique<QObject>();
    return true;
}

bool Engine::loadModule(const QString& path) {
    module_.setFileName(path);
    // Objects and metatypes of the module may outlive the engine until the process ends.
    module_.setLoadHints(QLibrary::PreventUnloadHint);
    if (!module_.load()) {
        printError(
            QStringLiteral("cannot load the application module %1: %2").arg(path, module_.errorString()));
        return false;
    }
    entryPoint_ = reinterpret_cast<EntryPoint>(module_.resolve("velmora_app_main"));
    if (!entryPoint_) {
        printError(QStringLiteral("the application module %1 has no entry point velmora_app_main").arg(path));
        return false;
    }
    return true;
}

void Engine::runEntryPoint(QWidget* view) {
    std::vector<const char*> argv;
    argv.reserve(arguments_.size() + 1);
    for (const std::string& argument : arguments_)
        argv.push_back(argument.c_str());
    argv.push_back(nullptr);
    entryPoint_(view, static_cast<int>(arguments_.size()), argv.data());
}

void Engine::contentReady() {
    contentReady_ = true;
    fireNextFrame();
}

void Engine::setNextFrameCallback(VelmoraNextFrameCallback callback, void* userData) {
    nextFrame_ = callback;
    nextFrameData_ = userData;
    if (contentReady_)
        QTimer::singleShot(0, context_.get(), [this] { fireNextFrame(); });
}

void Engine::fireNextFrame() {
    const VelmoraNextFrameCallback callback = std::exchange(nextFrame_, nullptr);
    if (callback)
        callback(std::exchange(nextFrameData_, nullptr));
}

void Engine::reloadSystemFonts() {
    const auto widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        QEvent change(QEvent::ApplicationFontChange);
        QCoreApplication::sendEvent(widget, &change);
        widget->updateGeometry();
        widget->update();
    }
}

int Engine::runEventLoop() {
    return QApplication::exec();
}
