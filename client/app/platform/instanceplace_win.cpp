#ifdef _WIN32

#include "instanceplace.h"

#include <QDeadlineTimer>
#include <QDir>

#include <windows.h>

#include <sddl.h>

#include <string>
#include <vector>

namespace {

// The user's security id ("S-1-5-21-..."): pipe names are seen by every session on the
// machine, so the name carries whose instance it is.
QString userSid() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return {};
    DWORD size = 0;
    GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<char> buffer(size);
    QString sid;
    if (size > 0 && GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        LPWSTR text = nullptr;
        if (ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.data())->User.Sid,
                                   &text)) {
            sid = QString::fromWCharArray(text);
            LocalFree(text);
        }
    }
    CloseHandle(token);
    return sid;
}

} // namespace

std::optional<InstancePlace> instancePlace(const QString &appId, QString *problem) {
    const QString sid = userSid();
    if (sid.isEmpty()) {
        *problem = QStringLiteral("cannot read the user's security id");
        return std::nullopt;
    }
    // The temporary folder is the user's own under Windows.
    return InstancePlace{appId + QLatin1Char('-') + sid,
                         QDir::tempPath() + QLatin1Char('/') + appId + QStringLiteral(".lock")};
}

InstanceLock::Result InstanceLock::lock(const QString &path, int timeoutMs) {
    unlock();
    const std::wstring name = path.toStdWString();
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // Opened with no sharing: a second opener gets a sharing violation until this handle
        // is closed, by unlock() or by the end of the process.
        HANDLE file = CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            handle_ = reinterpret_cast<qintptr>(file);
            return Result::Locked;
        }
        if (GetLastError() != ERROR_SHARING_VIOLATION)
            return Result::Failed;
        if (deadline.hasExpired())
            return Result::Busy;
        Sleep(10);
    }
}

void InstanceLock::unlock() {
    if (handle_ != -1)
        CloseHandle(reinterpret_cast<HANDLE>(handle_));
    handle_ = -1;
}

void allowForegroundWindow(qint64 pid) {
    AllowSetForegroundWindow(static_cast<DWORD>(pid));
}

#endif
