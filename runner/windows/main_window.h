#pragma once

#include "project.h"
#include "velmora_engine.h"
#include "win32_window.h"

// The program's one window: hosts the engine's view of the application module.
class MainWindow : public Win32Window {
public:
    explicit MainWindow(const Project& project);

protected:
    LRESULT messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept override;
    bool onCreate() override;
    void onDestroy() override;

private:
    Project project_;
    // Lives exactly as long as the window; destroying it shuts the engine down.
    VelmoraViewControllerRef controller_ = nullptr;
};
