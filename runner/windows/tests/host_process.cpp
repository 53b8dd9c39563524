#include "host_process.h"

namespace {

// Quotes an argument the way CommandLineToArgvW splits it again.
std::wstring quoted(const std::wstring& argument) {
    std::wstring text = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        text.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        text += c;
    }
    text.append(2 * backslashes, L'\\');
    return text + L"\"";
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK findVisible(HWND window, LPARAM parameter) {
    auto* search = reinterpret_cast<WindowSearch*>(parameter);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != search->processId || !IsWindowVisible(window) ||
        (GetWindowLongW(window, GWL_STYLE) & WS_CHILD))
        return TRUE;
    search->found = window;
    return FALSE;
}

} // namespace

HostProcess::HostProcess(const std::wstring& program, const std::vector<std::wstring>& arguments) {
    std::wstring commandLine = quoted(program);
    for (const std::wstring& argument : arguments)
        commandLine += L" " + quoted(argument);

    SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE errorWrite = nullptr;
    if (!CreatePipe(&errorRead_, &errorWrite, &inheritable, 0))
        return;
    SetHandleInformation(errorRead_, HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = errorWrite;
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process_))
        process_ = {};
    CloseHandle(errorWrite);
}

HostProcess::~HostProcess() {
    if (process_.hProcess) {
        waitForExit(0);
        CloseHandle(process_.hProcess);
        CloseHandle(process_.hThread);
    }
    if (errorRead_)
        CloseHandle(errorRead_);
}

HWND HostProcess::visibleWindow() const {
    WindowSearch search{process_.dwProcessId, nullptr};
    EnumWindows(findVisible, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND HostProcess::waitForVisibleWindow(DWORD timeoutMs) const {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    do {
        if (HWND window = visibleWindow())
            return window;
    } while (WaitForSingleObject(process_.hProcess, 20) == WAIT_TIMEOUT && GetTickCount64() < end);
    return nullptr;
}

bool HostProcess::runsWithoutVisibleWindow(DWORD timeoutMs) const {
    const ULONGLONG end = GetTickCount64() + timeoutMs;
    do {
        if (visibleWindow())
            return false;
    } while (WaitForSingleObject(process_.hProcess, 5) == WAIT_TIMEOUT && GetTickCount64() < end);
    return true;
}

DWORD HostProcess::waitForExit(DWORD timeoutMs) {
    if (WaitForSingleObject(process_.hProcess, timeoutMs) == WAIT_TIMEOUT) {
        TerminateProcess(process_.hProcess, STILL_ACTIVE);
        WaitForSingleObject(process_.hProcess, INFINITE);
        return STILL_ACTIVE;
    }
    DWORD code = 0;
    GetExitCodeProcess(process_.hProcess, &code);
    return code;
}

std::string HostProcess::standardError() {
    // Only what is already there: a process the host started may still hold the pipe open.
    std::string text;
    char buffer[512];
    DWORD available = 0;
    DWORD read = 0;
    while (PeekNamedPipe(errorRead_, nullptr, 0, nullptr, &available, nullptr) && available > 0 &&
           ReadFile(errorRead_, buffer, sizeof(buffer), &read, nullptr) && read > 0)
        text.append(buffer, read);
    return text;
}
