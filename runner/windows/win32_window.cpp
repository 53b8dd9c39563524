/*
 * Creates a top-level window for a Win32Window object and keeps one child window stretched over
 * its client area. create() passes the object's address to CreateWindowExW; windowProc stores it
 * in the window's user data at WM_NCCREATE and from then on hands messages to the virtual
 * messageHandler. The objects share one window class, registered by the first create() and tied to
 * a count of live objects. setChildContent() and show() work on the stored handle, so create() has
 * to succeed before them.
 */
#include "win32_window.h"

#include "velmora_engine.h"

#include <dwmapi.h>

namespace {

constexpr const wchar_t* kWindowClassName = L"VELMORA_RUNNER_WINDOW";
constexpr int kIconResource = 101;
// Older SDK headers lack the name; the value is the one Windows 10 20H1 and later understand.
constexpr DWORD kImmersiveDarkModeAttribute = 20;
constexpr const wchar_t* kPersonalizeKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// Counts Win32Window objects, not open windows, so closing a window while its object lives keeps
// the class registered.
int liveWindows = 0;
bool classRegistered = false;

const wchar_t* windowClass(WNDPROC procedure) {
    // Registering the same name twice would fail, so later calls skip this and their procedure
    // argument goes unused.
    if (!classRegistered) {
        WNDCLASSW windowClass{};
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.hIcon = LoadIconW(windowClass.hInstance, MAKEINTRESOURCEW(kIconResource));
        windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kWindowClassName;
        RegisterClassW(&windowClass);
        classRegistered = true;
    }
    return kWindowClassName;
}

// Non-client areas (title bar, frame) follow the monitor's DPI only when asked to; the call is
// looked up at run time because older Windows 10 releases do not export it.
void enableNonClientDpiScaling(HWND window) {
    // User32 is already loaded in a process with windows, so this only raises its reference count
    // and FreeLibrary lowers it again.
    HMODULE user32 = LoadLibraryW(L"User32.dll");
    if (!user32)
        return;
    using EnableNonClientDpiScaling = BOOL(WINAPI*)(HWND);
    if (auto enable = reinterpret_cast<EnableNonClientDpiScaling>(
            reinterpret_cast<void*>(GetProcAddress(user32, "EnableNonClientDpiScaling"))))
        enable(window);
    FreeLibrary(user32);
}

} // namespace

Win32Window::Win32Window() {
    ++liveWindows;
}

Win32Window::~Win32Window() {
    // The count drops first because destroy() tests it for zero. Virtual calls made from this
    // destructor reach this class's own onDestroy and messageHandler, so a subclass that needs its
    // overrides to run must call destroy() earlier, in its own destructor.
    --liveWindows;
    destroy();
}

bool Win32Window::create(const std::wstring& title, const Point& origin, const Size& size) {
    destroy();
    const wchar_t* className = windowClass(windowProc);

    const POINT target{static_cast<LONG>(origin.x), static_cast<LONG>(origin.y)};
    HMONITOR monitor = MonitorFromPoint(target, MONITOR_DEFAULTTONEAREST);
    // The unscaled origin picks the monitor. At 144 DPI the scale is 1.5, so origin 10,10 with
    // size 1280x720 becomes 15,15 with 1920x1080.
    const double scale = VelmoraGetDpiForMonitor(monitor) / 96.0;

    // The style lacks WS_VISIBLE, which keeps the window hidden until show(). WM_NCCREATE arrives
    // during this call, so window_ is set before it returns.
    HWND window = CreateWindowExW(0, className, title.c_str(), WS_OVERLAPPEDWINDOW,
                                  static_cast<int>(origin.x * scale), static_cast<int>(origin.y * scale),
                                  static_cast<int>(size.width * scale), static_cast<int>(size.height * scale),
                                  nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window)
        return false;
    applyTitleBarTheme(window);
    // When the hook returns false, the window still exists and stays in window_ until destroy()
    // runs.
    return onCreate();
}

void Win32Window::show() {
    ShowWindow(window_, SW_SHOWNORMAL);
}

void Win32Window::destroy() {
    // Overrides must tolerate repeated calls and a missing window: create() comes through here
    // before its first window, and destroying a live window enters destroy() a second time through
    // WM_DESTROY.
    onDestroy();
    if (window_) {
        DestroyWindow(window_);
        window_ = nullptr;
    }
    if (liveWindows == 0 && classRegistered) {
        UnregisterClassW(kWindowClassName, GetModuleHandleW(nullptr));
        classRegistered = false;
    }
}

void Win32Window::setChildContent(HWND content) {
    childContent_ = content;
    // The parent is set first so that MoveWindow reads the position as client coordinates of this
    // window.
    SetParent(content, window_);
    const RECT frame = clientArea();
    MoveWindow(content, frame.left, frame.top, frame.right - frame.left, frame.bottom - frame.top, TRUE);
    SetFocus(content);
}

RECT Win32Window::clientArea() const {
    RECT frame{};
    GetClientRect(window_, &frame);
    return frame;
}

LRESULT Win32Window::messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    switch (message) {
    case WM_DESTROY:
        // Cleared before destroy() so that the nested call does not use DestroyWindow on a window
        // already going away. This path also serves a window closed by the user.
        window_ = nullptr;
        destroy();
        if (quitOnClose_)
            PostQuitMessage(0);
        return 0;
    case WM_SIZE:
        // Sizes sent while the window is being created come before there is a child, hence the
        // null test.
        if (childContent_) {
            const RECT frame = clientArea();
            MoveWindow(childContent_, frame.left, frame.top, frame.right - frame.left,
                       frame.bottom - frame.top, TRUE);
        }
        return 0;
    case WM_ACTIVATE:
        if (childContent_)
            SetFocus(childContent_);
        // Default handling would put the keyboard focus on the outer window instead of the child.
        return 0;
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lparam);
        // The system supplies a rectangle fitted to the new DPI, in physical pixels. The resize
        // brings a WM_SIZE, which refits the child.
        SetWindowPos(window, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_DWMCOLORIZATIONCOLORCHANGED:
        applyTitleBarTheme(window);
        return 0;
    default:
        return DefWindowProcW(window, message, wparam, lparam);
    }
}

bool Win32Window::onCreate() {
    return true;
}

void Win32Window::onDestroy() {}

LRESULT CALLBACK Win32Window::windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept {
    if (message == WM_NCCREATE) {
        auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
        auto* that = static_cast<Win32Window*>(creation->lpCreateParams);
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(that));
        enableNonClientDpiScaling(window);
        // Stored here because messages handled before CreateWindowExW returns already use window_
        // through clientArea().
        that->window_ = window;
    } else if (Win32Window* that = fromHandle(window)) {
        return that->messageHandler(window, message, wparam, lparam);
    }
    // WM_NCCREATE must also get here: a zero result would cancel the creation. Messages that
    // precede it find no object and take the default too.
    return DefWindowProcW(window, message, wparam, lparam);
}

Win32Window* Win32Window::fromHandle(HWND window) {
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

// Dark title bar when the user chose dark apps; left to the system when the choice is unreadable.
void Win32Window::applyTitleBarTheme(HWND window) {
    DWORD lightTheme = 0;
    DWORD size = sizeof(lightTheme);
    // The type filter makes a string value such as "0" fail like a missing one, and the title bar
    // attribute is then left untouched.
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizeKey, L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr,
                     &lightTheme, &size) != ERROR_SUCCESS)
        return;
    const BOOL dark = lightTheme == 0;
    DwmSetWindowAttribute(window, kImmersiveDarkModeAttribute, &dark, sizeof(dark));
}
