#pragma once

#include <QTest>
#include <QWindow>

#include <windows.h>

#include <shellapi.h>

// Shows the window and minimizes it, as a window the user put away before a notice came;
// false if it did not get there.
inline bool showMinimized(QWindow &window, const QString &title) {
    window.setTitle(title);
    window.resize(320, 240);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    window.showMinimized();
    return QTest::qWaitFor([&] { return IsIconic(reinterpret_cast<HWND>(window.winId())); });
}

// Asks the shell about a notification-area icon the way a program can: changing nothing of
// an icon succeeds only when the shell holds it.
inline bool shellHoldsIcon(HWND owner, UINT id) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner;
    data.uID = id;
    return Shell_NotifyIconW(NIM_MODIFY, &data);
}

// Takes the icon away behind its owner's back, as an Explorer that ends does.
inline bool dropIcon(HWND owner, UINT id) {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof(data);
    data.hWnd = owner;
    data.uID = id;
    return Shell_NotifyIconW(NIM_DELETE, &data);
}

// What the shell sends an icon's owner under NOTIFYICON_VERSION_4: the event in the low word
// of lParam, the icon's id in the high word, and where it happened in wParam.
inline void sendShellEvent(HWND owner, UINT message, UINT event, UINT id) {
    SendNotifyMessageW(owner, message, MAKEWPARAM(600, 880), MAKELPARAM(event, id));
}
