#pragma once

// The roaming application-data folder as the environment names it, a second source to compare
// the known-folder answer with.

#include <windows.h>

#include <filesystem>
#include <string>

inline std::filesystem::path roamingFolderFromEnvironment() {
    wchar_t buffer[32768];
    const DWORD length = GetEnvironmentVariableW(L"APPDATA", buffer, 32768);
    if (length == 0 || length >= 32768)
        return {};
    return std::filesystem::path(std::wstring(buffer, length));
}
