// Wine leaves the host's QT_* environment variables out of a Windows program's environment, so
// the test runner hands them over on this launcher's command line instead:
//   envrun NAME=VALUE ... -- PROGRAM.exe [ARGS...]
// sets them, runs the program with its arguments as they came, and exits with its exit code.
#include <windows.h>

#include <shellapi.h>

#include <cwchar>
#include <string>

namespace {

// One argument quoted the way CommandLineToArgvW reads it back.
std::wstring quoted(const std::wstring &argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos)
        return argument;
    std::wstring out = L"\"";
    for (auto it = argument.begin();; ++it) {
        std::size_t backslashes = 0;
        while (it != argument.end() && *it == L'\\') {
            ++it;
            ++backslashes;
        }
        if (it == argument.end()) {
            out.append(backslashes * 2, L'\\');
            break;
        }
        if (*it == L'"')
            out.append(backslashes * 2 + 1, L'\\');
        else
            out.append(backslashes, L'\\');
        out.push_back(*it);
    }
    out.push_back(L'"');
    return out;
}

} // namespace

int main() {
    int count = 0;
    LPWSTR *arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (!arguments)
        return 120;
    int i = 1;
    for (; i < count && std::wcscmp(arguments[i], L"--") != 0; ++i) {
        const std::wstring setting = arguments[i];
        const std::size_t equals = setting.find(L'=');
        if (equals == std::wstring::npos || equals == 0)
            return 121;
        SetEnvironmentVariableW(setting.substr(0, equals).c_str(),
                                setting.substr(equals + 1).c_str());
    }
    if (i + 1 >= count)
        return 122;
    std::wstring commandLine;
    for (int j = i + 1; j < count; ++j)
        commandLine += (j > i + 1 ? L" " : L"") + quoted(arguments[j]);
    LocalFree(arguments);

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &startup, &process))
        return 123;
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD exitCode = 124;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return static_cast<int>(exitCode);
}
