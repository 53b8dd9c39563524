#include "title_bar_probe.h"

#include "test_log.h"

#include <cstring>
#include <dwmapi.h>
#include <string>
#include <windows.h>

namespace {

using SetAttribute = HRESULT(WINAPI*)(HWND, DWORD, LPCVOID, DWORD);

SetAttribute originalSetAttribute = nullptr;

HRESULT WINAPI recordingSetAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
    std::string line = "dwm " + std::to_string(attribute);
    if (size == sizeof(BOOL))
        line += " " + std::to_string(*static_cast<const BOOL*>(value));
    logLine(line);
    return originalSetAttribute(window, attribute, value, size);
}

template <typename T> T* at(BYTE* base, DWORD offset) {
    return reinterpret_cast<T*>(base + offset);
}

} // namespace

void installTitleBarProbe() {
    auto* base = reinterpret_cast<BYTE*>(GetModuleHandleW(nullptr));
    const auto* headers = at<IMAGE_NT_HEADERS>(base, at<IMAGE_DOS_HEADER>(base, 0)->e_lfanew);
    const IMAGE_DATA_DIRECTORY imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return;
    for (auto* library = at<IMAGE_IMPORT_DESCRIPTOR>(base, imports.VirtualAddress); library->Name;
         ++library) {
        if (_stricmp(at<char>(base, library->Name), "dwmapi.dll") != 0)
            continue;
        auto* names = at<IMAGE_THUNK_DATA>(base, library->OriginalFirstThunk);
        auto* addresses = at<IMAGE_THUNK_DATA>(base, library->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++addresses) {
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName = at<IMAGE_IMPORT_BY_NAME>(base, static_cast<DWORD>(names->u1.AddressOfData));
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), "DwmSetWindowAttribute") != 0)
                continue;
            DWORD protection = 0;
            VirtualProtect(&addresses->u1.Function, sizeof(addresses->u1.Function), PAGE_READWRITE,
                           &protection);
            originalSetAttribute = reinterpret_cast<SetAttribute>(addresses->u1.Function);
            addresses->u1.Function = reinterpret_cast<ULONG_PTR>(&recordingSetAttribute);
            VirtualProtect(&addresses->u1.Function, sizeof(addresses->u1.Function), protection, &protection);
        }
    }
}
