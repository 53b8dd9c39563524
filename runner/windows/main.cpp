// The Windows host: prepares the process, runs the application module in one main window through
// the engine's C API and the Win32 message loop.
#include "main_window.h"
#include "project.h"
#include "velmora_engine.h"

#include <cstdio>
#include <io.h>
#include <iostream>
#include <objbase.h>
#include <shellapi.h>
#include <string>
#include <vector>
#include <windows.h>

namespace {

// Output reaches the console the program was started from; under a debugger it gets its own.
void attachConsole() {
    if (AttachConsole(ATTACH_PARENT_PROCESS) || !IsDebuggerPresent() || !AllocConsole())
        return;
    FILE* reopened = nullptr;
    if (freopen_s(&reopened, "CONOUT$", "w", stdout) != 0)
        _dup2(_fileno(stdout), 1);
    if (freopen_s(&reopened, "CONOUT$", "w", stderr) != 0)
        _dup2(_fileno(stdout), 2);
    std::ios::sync_with_stdio();
    VelmoraResyncOutputStreams();
}

// An argument that is not valid UTF-16 becomes empty rather than half converted.
std::string utf8FromUtf16(const wchar_t* text) {
    if (!text)
        return {};
    const int length =
        WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, nullptr, 0, nullptr, nullptr);
    if (length <= 0)
        return {};
    std::string converted(static_cast<size_t>(length), '\0');
    if (WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, text, -1, converted.data(), length, nullptr,
                            nullptr) != length)
        return {};
    converted.pop_back();
    return converted;
}

// The arguments after the program path; the path itself never reaches the module.
std::vector<std::string> commandLineArguments() {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return {};
    std::vector<std::string> converted;
    for (int i = 1; i < count; ++i)
        converted.push_back(utf8FromUtf16(arguments[i]));
    LocalFree(arguments);
    return converted;
}

} // namespace

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
    attachConsole();
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

    Project project("data");
    project.setEntrypointArguments(commandLineArguments());

    MainWindow window(project);
    if (!window.create(L"Velmora", {10, 10}, {1280, 720})) {
        window.destroy();
        return 1;
    }
    window.setQuitOnClose(true);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }

    CoUninitialize();
    window.destroy();
    return 0;
}
