#pragma once

#ifdef _WIN32
#include <windows.h>
#endif

// Whether this Windows program runs under Wine, for the tests of what Wine does not do as
// Windows does: they say so instead of failing or passing by accident.
inline bool runningUnderWine() {
#ifdef _WIN32
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version") != nullptr;
#else
    return false;
#endif
}
