#pragma once

#include <QObject>
#include <QString>

#include <windows.h>

// The program's icon in the Windows notification area, and the balloons it shows (which
// Windows 10 and 11 show as toasts). The icon is added with the first balloon and stays until
// this object goes; it is added again when Explorer starts anew. The shell reports clicks to a
// hidden window of this object's own, on the thread that made it.
class TrayIcon : public QObject {
    Q_OBJECT

public:
    explicit TrayIcon(QObject *parent = nullptr);
    ~TrayIcon() override;

    // Shows a balloon in place of the last one; false when the shell refused it (no taskbar).
    bool showBalloon(const QString &title, const QString &text);
    // Takes the icon out of the notification area (a later balloon brings it back).
    void remove();

    bool isAdded() const { return added_; }
    // Where the shell sends the icon's events, and how it tells them from other messages.
    HWND window() const { return window_; }
    static constexpr UINT iconId = 1;
    static constexpr UINT callbackMessage = WM_APP + 1;

signals:
    // The user clicked the icon or its balloon, or chose the icon with the keyboard.
    void clicked();

private:
    static LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void onShellEvent(WPARAM wParam, LPARAM lParam);
    bool add();
    NOTIFYICONDATAW iconData(UINT flags) const;

    HWND window_ = nullptr;
    HICON icon_ = nullptr;        // notification area size
    HICON balloonIcon_ = nullptr; // large, for the balloon or toast
    UINT taskbarCreated_ = 0;
    bool wanted_ = false; // a balloon was shown and the icon not taken away since
    bool added_ = false;  // the shell holds the icon
    bool version4_ = false; // the shell speaks NOTIFYICON_VERSION_4
};
