// Starts velmora.exe on the test engine the way a user starts it and checks what the host does:
// where its window appears, what reaches the engine, when the window shows, the title bar, and
// how the program ends. Runs under wine; prints one line per case and fails when any check fails.
#include "host_process.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <windows.h>

namespace {

constexpr DWORD kStartTimeoutMs = 30000;
constexpr DWORD kExitTimeoutMs = 15000;
// The test engine claims this top-level message and answers its lParam plus one.
constexpr UINT kClaimedMessage = WM_APP + 1;
// Makes the test engine send the window WM_DPICHANGED with this rectangle as the suggested one.
constexpr UINT kMonitorChangeMessage = WM_APP + 2;
constexpr RECT kSuggestedRect = {200, 100, 1800, 1000};
constexpr const wchar_t* kDesktopKey = L"Control Panel\\Desktop";
constexpr const wchar_t* kPersonalizeKey =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

int failures = 0;
std::string currentCase;

void startCase(const std::string& name) {
    currentCase = name;
    std::printf("%s\n", name.c_str());
}

void check(bool condition, const std::string& what) {
    if (condition)
        return;
    ++failures;
    std::printf("FAIL %s: %s\n", currentCase.c_str(), what.c_str());
}

std::wstring besideThisProgram(const std::wstring& name) {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path);
    return folder.substr(0, folder.find_last_of(L'\\') + 1) + name;
}

const std::wstring& logPath() {
    static const std::wstring path = besideThisProgram(L"velmora_host_test.log");
    return path;
}

std::vector<std::string> logLines() {
    std::ifstream log{std::filesystem::path(logPath())};
    std::vector<std::string> lines;
    for (std::string line; std::getline(log, line);)
        lines.push_back(line);
    return lines;
}

// The log once it holds `count` lines: the engine may still be writing when the window shows.
std::vector<std::string> logLinesOnceThere(size_t count) {
    const ULONGLONG end = GetTickCount64() + kExitTimeoutMs;
    std::vector<std::string> lines = logLines();
    while (lines.size() < count && GetTickCount64() < end) {
        Sleep(10);
        lines = logLines();
    }
    return lines;
}

std::string describe(const RECT& frame) {
    return std::to_string(frame.left) + "," + std::to_string(frame.top) + " size " +
           std::to_string(frame.right - frame.left) + "x" + std::to_string(frame.bottom - frame.top);
}

std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += "\n    " + line;
    return text;
}

void setDword(const wchar_t* key, const wchar_t* name, DWORD value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_DWORD, &value, sizeof(value));
}

void setText(const wchar_t* key, const wchar_t* name, const std::wstring& value) {
    RegSetKeyValueW(HKEY_CURRENT_USER, key, name, REG_SZ, value.c_str(),
                    static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void removeValue(const wchar_t* key, const wchar_t* name) {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, key, name);
}

// Starts the host with a fresh test-engine log and `failure` as the engine's failing step.
HostProcess startHost(const std::vector<std::wstring>& arguments, const wchar_t* failure = nullptr) {
    DeleteFileW(logPath().c_str());
    SetEnvironmentVariableW(L"VELMORA_TEST_ENGINE_LOG", logPath().c_str());
    SetEnvironmentVariableW(L"VELMORA_TEST_ENGINE_FAIL", failure);
    return HostProcess(besideThisProgram(L"velmora.exe"), arguments);
}

// Closes the window the way its close button does and expects a clean end.
void closeAndExpectSuccess(HostProcess& host, HWND window) {
    PostMessageW(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    check(host.waitForExit(kExitTimeoutMs) == 0, "closing the window ends the process with 0");
    check(host.standardError().empty(), "nothing on standard error");
    const std::vector<std::string> log = logLines();
    check(!log.empty() && log.back() == "controller-destroyed",
          "the view controller is destroyed with the window; log:" + joined(log));
}

struct DpiCase {
    const char* name;
    DWORD dpi;
    RECT window;
};

// A full run at each scale: the window in physical pixels, the engine's view filling it, the
// arguments as UTF-8 without the program path, the plug-ins, and showing only on the first frame.
void runsAtEachScale() {
    const DpiCase cases[] = {
        {"100 %", 96, {10, 10, 1290, 730}},
        {"150 %", 144, {15, 15, 1935, 1095}},
    };
    // Spaces, quotes, an empty argument, and an unpaired surrogate that reaches the module empty.
    const std::vector<std::wstring> arguments = {L"Șoseaua Ștefan cel Mare", L"țară", L"", L"--x=\"ș\"",
                                                 std::wstring(1, wchar_t(0xD800))};
    for (const DpiCase& dpiCase : cases) {
        startCase(std::string("runs at ") + dpiCase.name);
        setDword(kDesktopKey, L"LogPixels", dpiCase.dpi);
        setDword(kPersonalizeKey, L"AppsUseLightTheme", 0);
        HostProcess host = startHost(arguments);
        check(host.started(), "velmora.exe starts");
        HWND window = host.waitForVisibleWindow(kStartTimeoutMs);
        check(window != nullptr, "a window shows");
        if (!window) {
            host.waitForExit(0);
            continue;
        }

        RECT frame{};
        GetWindowRect(window, &frame);
        check(EqualRect(&frame, &dpiCase.window), "window at " + describe(frame));
        wchar_t title[32] = {};
        GetWindowTextW(window, title, 32);
        check(std::wstring(title) == L"Velmora", "the title is Velmora");

        RECT client{};
        GetClientRect(window, &client);
        const std::vector<std::string> expected = {
            "dwm 20 1",
            "engine assets=data\\assets icu=data\\icudtl.dat module=data\\app",
            "arg Șoseaua Ștefan cel Mare",
            "arg țară",
            "arg ",
            "arg --x=\"ș\"",
            "arg ",
            "controller " + std::to_string(client.right) + "x" + std::to_string(client.bottom),
            "registrar SecureStoragePlugin",
            "publish SecureStoragePlugin velmora.secure_storage",
            "registrar UrlLauncherPlugin",
            "publish UrlLauncherPlugin velmora.url_launcher",
            "next-frame-callback",
            "redraw",
            "first-frame root=hidden parent=host view=fills-client",
            "after-frame root=visible",
        };
        const std::vector<std::string> log = logLinesOnceThere(expected.size());
        check(log == expected, "the engine saw:" + joined(log));

        // While running: the engine's answer to a message it handles wins, font changes reach it, a
        // theme switch is applied again, and a move to a monitor of another DPI takes the suggested
        // rectangle with the view still filling the window.
        check(SendMessageW(window, kClaimedMessage, 0, 41) == 42, "the engine's result of a handled message");
        SendMessageW(window, WM_FONTCHANGE, 0, 0);
        setDword(kPersonalizeKey, L"AppsUseLightTheme", 1);
        SendMessageW(window, WM_DWMCOLORIZATIONCOLORCHANGED, 0, 0);
        SendMessageW(window, kMonitorChangeMessage, MAKEWPARAM(kSuggestedRect.left, kSuggestedRect.top),
                     MAKELPARAM(kSuggestedRect.right - kSuggestedRect.left,
                                kSuggestedRect.bottom - kSuggestedRect.top));
        GetWindowRect(window, &frame);
        check(EqualRect(&frame, &kSuggestedRect), "after the DPI change the window is at " + describe(frame));
        const std::vector<std::string> running = logLines();
        const std::vector<std::string> tail(running.begin() + std::min(running.size(), expected.size()),
                                            running.end());
        check(tail == std::vector<std::string>{"reload-fonts", "dwm 20 0", "dpi-changed view=fills-client"},
              "while running the engine saw:" + joined(tail));

        closeAndExpectSuccess(host, window);
    }
}

struct ThemeCase {
    const char* name;
    void (*set)();
    std::vector<std::string> calls;
};

// Light apps clear the dark title bar (dark apps set it, see runsAtEachScale); an unreadable choice
// leaves the system default.
void titleBarFollowsAppTheme() {
    const ThemeCase cases[] = {
        {"light apps", [] { setDword(kPersonalizeKey, L"AppsUseLightTheme", 1); }, {"dwm 20 0"}},
        {"no choice", [] { removeValue(kPersonalizeKey, L"AppsUseLightTheme"); }, {}},
        {"choice not a number", [] { setText(kPersonalizeKey, L"AppsUseLightTheme", L"0"); }, {}},
    };
    setDword(kDesktopKey, L"LogPixels", 96);
    for (const ThemeCase& themeCase : cases) {
        startCase(std::string("title bar, ") + themeCase.name);
        themeCase.set();
        HostProcess host = startHost({});
        HWND window = host.waitForVisibleWindow(kStartTimeoutMs);
        check(window != nullptr, "a window shows");
        std::vector<std::string> calls;
        for (const std::string& line : logLines())
            if (line.rfind("dwm ", 0) == 0)
                calls.push_back(line);
        check(calls == themeCase.calls, "title-bar calls:" + joined(calls));
        if (window)
            closeAndExpectSuccess(host, window);
    }
    setDword(kPersonalizeKey, L"AppsUseLightTheme", 1);
}

struct FailureCase {
    const wchar_t* step;
    const char* cleanup;
};

// Whatever part of the engine fails, the user gets the line on standard error, no window and
// exit code 1, and what the engine did make is freed.
void failingEngineEndsWithOne() {
    const FailureCase cases[] = {
        {L"engine", nullptr},
        {L"controller", "engine-destroyed"},
        {L"view", "controller-destroyed"},
    };
    for (const FailureCase& failure : cases) {
        std::string name = "engine fails at ";
        for (const wchar_t* c = failure.step; *c; ++c)
            name += static_cast<char>(*c);
        startCase(name);
        HostProcess host = startHost({}, failure.step);
        check(host.runsWithoutVisibleWindow(kExitTimeoutMs), "no window shows");
        check(host.waitForExit(kExitTimeoutMs) == 1, "the process ends with 1");
        std::string error = host.standardError();
        if (error.size() >= 2 && error.compare(error.size() - 2, 2, "\r\n") == 0)
            error.erase(error.size() - 2, 1);
        check(error == "Failed to create view controller.\n", "standard error: " + error);
        const std::vector<std::string> log = logLines();
        bool registered = false;
        bool cleaned = failure.cleanup == nullptr;
        for (const std::string& line : log) {
            registered = registered || line.rfind("registrar ", 0) == 0;
            cleaned = cleaned || (failure.cleanup && line == failure.cleanup);
        }
        check(!registered, "no plug-in is registered");
        check(cleaned, "what the engine made is freed; log:" + joined(log));
    }
}

// The program file carries the version block, icon group 101 and its manifest.
void programResources() {
    startCase("program resources");
    const std::wstring program = besideThisProgram(L"velmora.exe");
    const DWORD size = GetFileVersionInfoSizeW(program.c_str(), nullptr);
    std::vector<BYTE> block(size);
    check(size > 0 && GetFileVersionInfoW(program.c_str(), 0, size, block.data()), "a version block");
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (size > 0 && VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &length)) {
        check(fixed->dwFileVersionMS == 0x00010000 && fixed->dwFileVersionLS == 0x00000001,
              "file version 1.0.0.1");
        check(fixed->dwProductVersionMS == 0x00010000 && fixed->dwProductVersionLS == 0x00000001,
              "product version 1.0.0.1");
    }
    wchar_t* productName = nullptr;
    check(size > 0 &&
              VerQueryValueW(block.data(), L"\\StringFileInfo\\040904b0\\ProductName",
                             reinterpret_cast<void**>(&productName), &length) &&
              std::wstring(productName) == L"velmora",
          "product name velmora");

    HMODULE image = LoadLibraryExW(program.c_str(), nullptr, LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    check(image && FindResourceW(image, MAKEINTRESOURCEW(101), RT_GROUP_ICON), "icon group 101");
    // Wine takes no DPI awareness from a manifest, so only its text can be checked here.
    HRSRC manifestResource = image ? FindResourceW(image, MAKEINTRESOURCEW(1), RT_MANIFEST) : nullptr;
    const std::string manifest =
        manifestResource
            ? std::string(static_cast<const char*>(LockResource(LoadResource(image, manifestResource))),
                          SizeofResource(image, manifestResource))
            : std::string();
    for (const char* part :
         {"<dpiAwareness xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">PerMonitorV2<",
          "<requestedExecutionLevel level=\"asInvoker\"",
          "<supportedOS Id=\"{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}\"/>"})
        check(manifest.find(part) != std::string::npos, std::string("the manifest holds ") + part);
    if (image)
        FreeLibrary(image);
}

} // namespace

int main() {
    // Progress shows as it happens, also through a pipe.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    // Physical pixels, as the host sees them.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    programResources();
    runsAtEachScale();
    titleBarFollowsAppTheme();
    failingEngineEndsWithOne();
    setDword(kDesktopKey, L"LogPixels", 96);
    DeleteFileW(logPath().c_str());
    std::printf("%s\n", failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
