// The engine's C API without Qt: a plain child window stands in for the view, the first frame is a
// posted message, and every request of the host is written to the test log.
#include "test_log.h"
#include "title_bar_probe.h"
#include "velmora_engine.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <shellscalingapi.h>
#include <string>
#include <windows.h>

struct VelmoraPluginRegistrar {
    std::string name;
};

struct VelmoraEngine {
    bool owned = false;
    HWND view = nullptr;
    VelmoraNextFrameCallback nextFrame = nullptr;
    void* nextFrameData = nullptr;
};

struct VelmoraViewController {
    VelmoraEngine* engine;
    HWND view;
};

namespace {

constexpr UINT kFirstFrameMessage = WM_APP;
// A top-level message the engine claims, answering its lParam plus one.
constexpr UINT kClaimedMessage = WM_APP + 1;
// Makes the engine play Windows moving the window to a monitor of another DPI: it sends the host
// WM_DPICHANGED with the suggested rectangle (left, top in wParam; width, height in lParam).
constexpr UINT kMonitorChangeMessage = WM_APP + 2;
constexpr const wchar_t* kViewClass = L"VelmoraTestView";

bool failing(const char* step) {
    const char* fail = std::getenv("VELMORA_TEST_ENGINE_FAIL");
    return fail && std::string(fail) == step;
}

std::string describe(const RECT& rect) {
    return std::to_string(rect.left) + "," + std::to_string(rect.top) + " " +
           std::to_string(rect.right - rect.left) + "x" + std::to_string(rect.bottom - rect.top);
}

// Where the view sits in its parent's client area, and whether it fills it.
std::string placement(HWND view, HWND root) {
    RECT client{};
    GetClientRect(root, &client);
    RECT frame{};
    GetWindowRect(view, &frame);
    MapWindowPoints(HWND_DESKTOP, root, reinterpret_cast<POINT*>(&frame), 2);
    return EqualRect(&frame, &client) ? std::string("fills-client") : describe(frame);
}

void firstFrame(HWND view) {
    auto* engine = reinterpret_cast<VelmoraEngine*>(GetWindowLongPtrW(view, GWLP_USERDATA));
    if (!engine || !engine->nextFrame)
        return;
    HWND root = GetAncestor(view, GA_ROOT);
    const bool parented = root && root != view && GetAncestor(view, GA_PARENT) == root;
    logLine(std::string("first-frame root=") + (IsWindowVisible(root) ? "visible" : "hidden") +
            " parent=" + (parented ? "host" : "none") + " view=" + (parented ? placement(view, root) : "-"));
    const VelmoraNextFrameCallback callback = engine->nextFrame;
    engine->nextFrame = nullptr;
    callback(engine->nextFrameData);
    logLine(std::string("after-frame root=") + (IsWindowVisible(root) ? "visible" : "hidden"));
}

LRESULT CALLBACK viewProc(HWND view, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kFirstFrameMessage) {
        firstFrame(view);
        return 0;
    }
    return DefWindowProcW(view, message, wparam, lparam);
}

HWND createView(int width, int height, VelmoraEngine* engine) {
    static const bool registered = [] {
        WNDCLASSW viewClass{};
        viewClass.lpfnWndProc = viewProc;
        viewClass.hInstance = GetModuleHandleW(nullptr);
        viewClass.lpszClassName = kViewClass;
        return RegisterClassW(&viewClass) != 0;
    }();
    if (!registered)
        return nullptr;
    // Message-only until the host makes it its child, as nothing may show before the host does.
    HWND view = CreateWindowExW(0, kViewClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height, HWND_MESSAGE,
                                nullptr, GetModuleHandleW(nullptr), nullptr);
    if (view)
        SetWindowLongPtrW(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(engine));
    return view;
}

std::map<std::string, std::unique_ptr<VelmoraPluginRegistrar>>& registrars() {
    static std::map<std::string, std::unique_ptr<VelmoraPluginRegistrar>> all;
    return all;
}

std::map<std::string, const void*>& services() {
    static std::map<std::string, const void*> all;
    return all;
}

} // namespace

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        installTitleBarProbe();
    return TRUE;
}

VelmoraEngineRef VelmoraEngineCreate(const VelmoraEngineProperties* properties) {
    logLine(std::string("engine assets=") + properties->assets_path + " icu=" + properties->icu_data_path +
            " module=" + properties->module_path);
    for (int i = 0; i < properties->entrypoint_argc; ++i)
        logLine(std::string("arg ") + properties->entrypoint_argv[i]);
    if (failing("engine"))
        return nullptr;
    return new VelmoraEngine;
}

bool VelmoraEngineDestroy(VelmoraEngineRef engine) {
    if (!engine || engine->owned)
        return false;
    logLine("engine-destroyed");
    delete engine;
    return true;
}

VelmoraPluginRegistrarRef VelmoraEngineGetPluginRegistrar(VelmoraEngineRef, const char* plugin_name) {
    return VelmoraPluginRegistrarForName(plugin_name);
}

void VelmoraEngineSetNextFrameCallback(VelmoraEngineRef engine, VelmoraNextFrameCallback callback,
                                       void* user_data) {
    logLine("next-frame-callback");
    engine->nextFrame = callback;
    engine->nextFrameData = user_data;
    if (engine->view)
        PostMessageW(engine->view, kFirstFrameMessage, 0, 0);
}

void VelmoraEngineReloadSystemFonts(VelmoraEngineRef) {
    logLine("reload-fonts");
}

int VelmoraEngineRunEventLoop(VelmoraEngineRef) {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}

VelmoraViewControllerRef VelmoraViewControllerCreate(int width, int height, VelmoraEngineRef engine) {
    logLine("controller " + std::to_string(width) + "x" + std::to_string(height));
    if (!engine || engine->owned || failing("controller"))
        return nullptr;
    HWND view = failing("view") ? nullptr : createView(width, height, engine);
    engine->owned = true;
    engine->view = view;
    return new VelmoraViewController{engine, view};
}

void VelmoraViewControllerDestroy(VelmoraViewControllerRef controller) {
    if (!controller)
        return;
    logLine("controller-destroyed");
    if (controller->view)
        DestroyWindow(controller->view);
    delete controller->engine;
    delete controller;
}

VelmoraEngineRef VelmoraViewControllerGetEngine(VelmoraViewControllerRef controller) {
    return controller ? controller->engine : nullptr;
}

VelmoraViewRef VelmoraViewControllerGetView(VelmoraViewControllerRef controller) {
    return controller && controller->view ? reinterpret_cast<VelmoraViewRef>(controller->view) : nullptr;
}

void VelmoraViewControllerForceRedraw(VelmoraViewControllerRef) {
    logLine("redraw");
}

bool VelmoraViewControllerHandleTopLevelWindowProc(VelmoraViewControllerRef controller, void* hwnd,
                                                   uint32_t message, uintptr_t wparam, intptr_t lparam,
                                                   intptr_t* result) {
    if (message == kClaimedMessage) {
        *result = lparam + 1;
        return true;
    }
    if (message == kMonitorChangeMessage) {
        const int left = LOWORD(wparam);
        const int top = HIWORD(wparam);
        RECT suggested{left, top, left + LOWORD(lparam), top + HIWORD(lparam)};
        auto* window = static_cast<HWND>(hwnd);
        SendMessageW(window, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
        logLine("dpi-changed view=" + placement(controller->view, window));
        *result = 0;
        return true;
    }
    return false;
}

void* VelmoraViewGetNativeWindow(VelmoraViewRef view) {
    return view;
}

uint32_t VelmoraGetDpiForMonitor(void* monitor) {
    UINT dpiX = 96;
    UINT dpiY = 96;
    if (FAILED(GetDpiForMonitor(static_cast<HMONITOR>(monitor), MDT_EFFECTIVE_DPI, &dpiX, &dpiY)))
        return 96;
    return dpiX;
}

void VelmoraResyncOutputStreams(void) {
    logLine("resync-streams");
}

VelmoraPluginRegistrarRef VelmoraPluginRegistrarForName(const char* plugin_name) {
    if (!plugin_name || !*plugin_name)
        return nullptr;
    logLine(std::string("registrar ") + plugin_name);
    std::unique_ptr<VelmoraPluginRegistrar>& registrar = registrars()[plugin_name];
    if (!registrar)
        registrar = std::make_unique<VelmoraPluginRegistrar>(VelmoraPluginRegistrar{plugin_name});
    return registrar.get();
}

const char* VelmoraPluginRegistrarGetName(VelmoraPluginRegistrarRef registrar) {
    return registrar ? registrar->name.c_str() : nullptr;
}

bool VelmoraPluginRegistrarPublish(VelmoraPluginRegistrarRef registrar, const char* service,
                                   const void* table) {
    if (!registrar || !service || !*service || !table) {
        VelmoraPluginRegistrarReportFailure(registrar, "nothing to publish");
        return false;
    }
    logLine("publish " + registrar->name + " " + service);
    auto [published, added] = services().emplace(service, table);
    if (!added && published->second != table) {
        VelmoraPluginRegistrarReportFailure(registrar, "service already published");
        return false;
    }
    return true;
}

void VelmoraPluginRegistrarReportFailure(VelmoraPluginRegistrarRef registrar, const char* reason) {
    std::fprintf(stderr, "Plug-in %s failed to register: %s\n",
                 registrar ? registrar->name.c_str() : "(none)", reason);
}

const void* VelmoraServiceLookup(const char* service) {
    if (!service)
        return nullptr;
    const auto published = services().find(service);
    return published == services().end() ? nullptr : published->second;
}
