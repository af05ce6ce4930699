#include "windowraise.h"
#include "x11activation.h"

#include <QGuiApplication>
#include <QWindow>

void raiseWindow(QWindow *window, const QByteArray &token) {
    if (!window)
        return;
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    if (!window->isVisible())
        window->setVisible(true);
    window->raise();

    const QString platform = QGuiApplication::platformName();
    // Qt's own request under X11 carries the time of this program's last input, which a
    // window manager that prevents focus stealing rejects; the launch's time is accepted.
    if (platform == QLatin1String("xcb") && activateX11Window(window, token))
        return;
    // Qt's Wayland plugin hands this variable to the compositor with its next request, once.
    if (platform.startsWith(QLatin1String("wayland")) && !token.isEmpty())
        qputenv("XDG_ACTIVATION_TOKEN", token);
    window->requestActivate();
}
