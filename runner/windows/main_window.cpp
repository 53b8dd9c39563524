#include "main_window.h"

#include "velmora_secure_storage_plugin.h"
#include "velmora_url_launcher_plugin.h"

#include <cstdio>

MainWindow::MainWindow(const Project& project)
    : project_(project) {}

bool MainWindow::onCreate() {
    if (!Win32Window::onCreate())
        return false;

    const RECT frame = clientArea();
    std::vector<const char*> arguments;
    for (const std::string& argument : project_.entrypointArguments())
        arguments.push_back(argument.c_str());
    const VelmoraEngineProperties properties = {
        .assets_path = project_.assetsPath().c_str(),
        .icu_data_path = project_.icuDataPath().c_str(),
        .module_path = project_.modulePath().c_str(),
        .entrypoint_argc = static_cast<int>(arguments.size()),
        .entrypoint_argv = arguments.data(),
    };
    VelmoraEngineRef engine = VelmoraEngineCreate(&properties);
    controller_ = VelmoraViewControllerCreate(frame.right - frame.left, frame.bottom - frame.top, engine);
    // Without a controller nobody owns the engine.
    if (!controller_)
        VelmoraEngineDestroy(engine);
    VelmoraViewRef view = VelmoraViewControllerGetView(controller_);
    if (!VelmoraViewControllerGetEngine(controller_) || !view) {
        std::fputs("Failed to create view controller.\n", stderr);
        return false;
    }

    VelmoraSecureStoragePluginRegisterWithRegistrar(
        VelmoraEngineGetPluginRegistrar(engine, VELMORA_SECURE_STORAGE_PLUGIN_NAME));
    VelmoraUrlLauncherPluginRegisterWithRegistrar(
        VelmoraEngineGetPluginRegistrar(engine, VELMORA_URL_LAUNCHER_PLUGIN_NAME));

    setChildContent(static_cast<HWND>(VelmoraViewGetNativeWindow(view)));
    // Shown only once the module has painted, so the user never sees an empty window.
    VelmoraEngineSetNextFrameCallback(
        engine, [](void* window) { static_cast<MainWindow*>(window)->show(); }, this);
    VelmoraViewControllerForceRedraw(controller_);
    return true;
}

void MainWindow::onDestroy() {
    if (controller_) {
        VelmoraViewControllerDestroy(controller_);
        controller_ = nullptr;
    }
}

LRESULT MainWindow::messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (controller_) {
        intptr_t result = 0;
        if (VelmoraViewControllerHandleTopLevelWindowProc(controller_, window, message, wparam, lparam,
                                                          &result))
            return result;
    }
    if (message == WM_FONTCHANGE && controller_)
        VelmoraEngineReloadSystemFonts(VelmoraViewControllerGetEngine(controller_));
    return Win32Window::messageHandler(window, message, wparam, lparam);
}
