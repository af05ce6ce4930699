/*
 * On Windows, a TrayNotifier serves as the application's notifier.
 */
#ifdef _WIN32

#include "traynotifier_win.h"

Notifier *Notifier::makeForPlatform(QObject *parent) {
    return new TrayNotifier(parent);
}

#endif
