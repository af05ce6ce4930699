#pragma once

#include "notifier.h"
#include "trayicon_win.h"

// Notices as balloons of the program's notification-area icon (toasts on Windows 10 and 11).
// A click on the balloon or on the icon activates the notice.
class TrayNotifier : public Notifier {
    Q_OBJECT

public:
    explicit TrayNotifier(QObject *parent = nullptr);

    const TrayIcon &trayIcon() const { return icon_; }

protected:
    void send(const Notice &notice) override;

private:
    TrayIcon icon_;
};
