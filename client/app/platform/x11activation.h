#pragma once

#include <QByteArray>
#include <optional>

class QWindow;

// The launch time a startup notification id ends with ("..._TIME<X server time>"), if any.
std::optional<quint32> startupIdTime(const QByteArray &startupId);

// Under X11, for a window already on screen: tells the launcher's startup notification that
// the launch `startupId` is over (it ended in this window rather than in a new one), and asks
// the window manager to activate the window with the launch's time, which a manager that
// prevents focus stealing accepts. Answers whether it sent that request; false without a
// launch time, under another platform, or in a build without X11.
bool activateX11Window(QWindow *window, const QByteArray &startupId);
