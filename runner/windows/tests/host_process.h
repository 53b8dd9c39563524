#pragma once

#include <string>
#include <vector>
#include <windows.h>

// velmora.exe started as a user starts it: its own process with a UTF-16 command line, standard
// error caught in a pipe. The test engine beside it writes its log to `logPath`.
class HostProcess {
public:
    HostProcess(const std::wstring& program, const std::vector<std::wstring>& arguments);
    ~HostProcess();

    HostProcess(const HostProcess&) = delete;
    HostProcess& operator=(const HostProcess&) = delete;

    bool started() const { return process_.hProcess != nullptr; }
    // The program's top-level window once it is visible; null when the process ends or
    // `timeoutMs` passes first.
    HWND waitForVisibleWindow(DWORD timeoutMs) const;
    // True when no window of the program shows before it ends or `timeoutMs` passes.
    bool runsWithoutVisibleWindow(DWORD timeoutMs) const;
    // The exit code, or STILL_ACTIVE when the process outlives `timeoutMs` (it is then ended).
    DWORD waitForExit(DWORD timeoutMs);
    // Everything written to standard error; call once the process ended.
    std::string standardError();

private:
    HWND visibleWindow() const;

    PROCESS_INFORMATION process_{};
    HANDLE errorRead_ = nullptr;
};
