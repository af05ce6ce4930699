#pragma once

#include <QByteArray>

class QWindow;

// Brings the window to the front and asks for the keyboard focus: out of the minimised state,
// shown, raised, activated. The window manager has the last word (focus-stealing prevention):
// `token` is the proof that the user asked for the window, an XDG activation token under
// Wayland, a startup notification id under X11 (from a launcher's environment, or a
// notification's ActivationToken). Without one the desktop may only mark the window as
// wanting attention.
void raiseWindow(QWindow *window, const QByteArray &token = {});
