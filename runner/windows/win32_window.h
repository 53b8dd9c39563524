#pragma once

#include <string>
#include <windows.h>

// A top-level Win32 window, scaled for the DPI of its monitor, whose client area is filled by one
// child content window.
class Win32Window {
public:
    struct Point {
        unsigned int x;
        unsigned int y;
    };
    struct Size {
        unsigned int width;
        unsigned int height;
    };

    Win32Window();
    virtual ~Win32Window();

    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    // Creates the window, hidden, with origin and size in logical pixels; replaces any window this
    // object held. Fails when the window or the create hook fails.
    bool create(const std::wstring& title, const Point& origin, const Size& size);
    void show();
    // Destroys the window and, once no Win32Window is left, unregisters the window class.
    void destroy();

    void setChildContent(HWND content);
    HWND handle() const { return window_; }
    // Posts the quit message when the window is destroyed.
    void setQuitOnClose(bool quitOnClose) { quitOnClose_ = quitOnClose; }
    RECT clientArea() const;

protected:
    virtual LRESULT messageHandler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    // Runs once the window exists; a false result makes create fail.
    virtual bool onCreate();
    virtual void onDestroy();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
    static Win32Window* fromHandle(HWND window);
    static void applyTitleBarTheme(HWND window);

    HWND window_ = nullptr;
    HWND childContent_ = nullptr;
    bool quitOnClose_ = false;
};
