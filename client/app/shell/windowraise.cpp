/*
 * Takes a window out of the minimised state, shows and raises it, then requests focus; null does
 * nothing.
 */
#include "windowraise.h"

#include <QWindow>

void raiseWindow(QWindow *window) {
    if (!window)
        return;
    if (window->windowStates() & Qt::WindowMinimized)
        window->setWindowStates(window->windowStates() & ~Qt::WindowMinimized);
    if (!window->isVisible())
        window->setVisible(true);
    window->raise();
    window->requestActivate();
}
