// Stands in for the user's browser: the handler registered for a URL scheme. Writes the
// command line it was started with and its arguments as Windows splits them, one per line in
// UTF-8, to the file named by VERDAN_URL_PROBE_LOG, and adds a line to it each time it runs.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

std::string utf8(const wchar_t *text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? size - 1 : 0, '\0');
    if (size > 1)
        WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
    return out;
}

} // namespace

int main() {
    wchar_t log[MAX_PATH];
    if (GetEnvironmentVariableW(L"VERDAN_URL_PROBE_LOG", log, MAX_PATH) == 0)
        return 2;
    std::string text = "command " + utf8(GetCommandLineW()) + "\n";
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    for (int i = 1; i < count; ++i)
        text += "argument " + utf8(arguments[i]) + "\n";
    LocalFree(arguments);
    text += "end\n";

    // Appended whole, so that a second run shows as a second record.
    HANDLE file = CreateFileW(log, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 3;
    DWORD written = 0;
    WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
    return 0;
}
