#include "trayicon_win.h"

#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <shellapi.h>

#include <algorithm>

namespace {

const wchar_t windowClass[] = L"AppVerdanTrayIcon";

// The program's icon at one size: the executable's own (the resource Qt also takes as the
// window icon), else the application's window icon, else the system's generic one.
HICON loadProgramIcon(int size) {
    if (HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), L"IDI_ICON1",
                                                   IMAGE_ICON, size, size, 0)))
        return icon;
    const QIcon windowIcon = QGuiApplication::windowIcon();
    if (!windowIcon.isNull()) {
        if (HICON icon = windowIcon.pixmap(size, size).toImage().toHICON())
            return icon;
    }
    return CopyIcon(LoadIconW(nullptr, IDI_APPLICATION));
}

void registerWindowClass(WNDPROC proc) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(GetModuleHandleW(nullptr), windowClass, &existing))
        return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = windowClass;
    RegisterClassExW(&wc);
}

template <std::size_t N>
void copyInto(wchar_t (&buffer)[N], const QString &text) {
    const int length = std::min<int>(text.size(), int(N) - 1);
    text.left(length).toWCharArray(buffer);
    buffer[length] = L'\0';
}

} // namespace

TrayIcon::TrayIcon(QObject *parent) : QObject(parent) {
    registerWindowClass(&TrayIcon::windowProc);
    // A hidden top-level window rather than a message-only one: Explorer announces its
    // restart with a broadcast, and message-only windows receive none.
    window_ = CreateWindowExW(0, windowClass, L"App Verdan notifications", WS_POPUP, 0, 0, 0, 0,
                              nullptr, nullptr, GetModuleHandleW(nullptr), this);
    taskbarCreated_ = RegisterWindowMessageW(L"TaskbarCreated");
    // Run elevated, the program would otherwise not hear from a non-elevated Explorer.
    if (window_ && taskbarCreated_)
        ChangeWindowMessageFilterEx(window_, taskbarCreated_, MSGFLT_ALLOW, nullptr);
    icon_ = loadProgramIcon(GetSystemMetrics(SM_CXSMICON));
    balloonIcon_ = loadProgramIcon(GetSystemMetrics(SM_CXICON));
}

TrayIcon::~TrayIcon() {
    remove();
    if (window_)
        DestroyWindow(window_);
    if (icon_)
        DestroyIcon(icon_);
    if (balloonIcon_)
        DestroyIcon(balloonIcon_);
}

NOTIFYICONDATAW TrayIcon::iconData(UINT flags) const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = window_;
    data.uID = iconId;
    data.uFlags = flags;
    data.uCallbackMessage = callbackMessage;
    data.hIcon = icon_;
    copyInto(data.szTip, tr("App Verdan"));
    return data;
}

bool TrayIcon::add() {
    if (!window_)
        return false;
    NOTIFYICONDATAW data = iconData(NIF_MESSAGE | NIF_ICON | NIF_TIP | NIF_SHOWTIP);
    // After a restart of Explorer that raced with our own add, the icon may already be there.
    if (!Shell_NotifyIconW(NIM_ADD, &data) && !Shell_NotifyIconW(NIM_MODIFY, &data))
        return false;
    data.uVersion = NOTIFYICON_VERSION_4;
    version4_ = Shell_NotifyIconW(NIM_SETVERSION, &data);
    added_ = true;
    return true;
}

bool TrayIcon::showBalloon(const QString &title, const QString &text) {
    wanted_ = true;
    if (!added_ && !add())
        return false;
    NOTIFYICONDATAW data = iconData(NIF_INFO);
    copyInto(data.szInfoTitle, title);
    copyInto(data.szInfo, text);
    data.dwInfoFlags = balloonIcon_ ? NIIF_USER | NIIF_LARGE_ICON : NIIF_INFO;
    data.hBalloonIcon = balloonIcon_;
    if (Shell_NotifyIconW(NIM_MODIFY, &data))
        return true;
    // Explorer lost the icon without a word (it ended and no new one has started yet, or
    // its announcement was missed): add it anew once.
    added_ = false;
    return add() && Shell_NotifyIconW(NIM_MODIFY, &data);
}

void TrayIcon::remove() {
    wanted_ = false;
    if (!added_)
        return;
    NOTIFYICONDATAW data = iconData(0);
    Shell_NotifyIconW(NIM_DELETE, &data);
    added_ = false;
}

void TrayIcon::onShellEvent(WPARAM wParam, LPARAM lParam) {
    // Version 4 packs the event and the icon's id into lParam (wParam holds where it
    // happened); before it, lParam is the event and wParam the id.
    const UINT event = version4_ ? LOWORD(lParam) : UINT(lParam);
    const UINT id = version4_ ? HIWORD(lParam) : UINT(wParam);
    if (id != iconId)
        return;
    switch (event) {
    case NIN_BALLOONUSERCLICK:
    case NIN_SELECT:
    case NIN_KEYSELECT:
        emit clicked();
        break;
    case WM_LBUTTONUP:
        // With version 4 the shell follows a click's button-up with NIN_SELECT.
        if (!version4_)
            emit clicked();
        break;
    default:
        break;
    }
}

LRESULT CALLBACK TrayIcon::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto *create = reinterpret_cast<const CREATESTRUCTW *>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto *self = reinterpret_cast<TrayIcon *>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self && message == callbackMessage) {
        self->onShellEvent(wParam, lParam);
        return 0;
    }
    if (self && self->taskbarCreated_ && message == self->taskbarCreated_) {
        // A new Explorer has an empty notification area.
        self->added_ = false;
        if (self->wanted_)
            self->add();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}
