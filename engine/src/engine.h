#pragma once

#include "velmora_engine.h"

#include <QLibrary>
#include <QObject>
#include <memory>
#include <string>
#include <vector>

class QApplication;
class QWidget;

// One running application module: Qt, the loaded module and its entry-point arguments.
class Engine {
public:
    // Null, after one line on stderr, when Qt cannot host widgets or the module cannot be loaded.
    static std::unique_ptr<Engine> create(const VelmoraEngineProperties& properties);
    ~Engine();

    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void runEntryPoint(QWidget* view);
    void contentReady();
    void setNextFrameCallback(VelmoraNextFrameCallback callback, void* userData);
    void reloadSystemFonts();
    int runEventLoop();

    bool isOwned() const { return owned_; }
    void setOwned() { owned_ = true; }

private:
    using EntryPoint = void (*)(void* view, int argc, const char* const* argv);

    Engine() = default;
    bool startQt();
    bool loadModule(const QString& path);
    void fireNextFrame();

    std::unique_ptr<QApplication> application_;
    std::unique_ptr<QObject> context_;
    QLibrary module_;
    EntryPoint entryPoint_ = nullptr;
    std::vector<std::string> arguments_;
    VelmoraNextFrameCallback nextFrame_ = nullptr;
    void* nextFrameData_ = nullptr;
    bool contentReady_ = false;
    bool owned_ = false;
};
