/*
 * Outside Windows, notices go over the D-Bus session bus.
 */
#ifndef _WIN32

#include "freedesktopnotifier.h"

#include <QDBusConnection>

Notifier *Notifier::makeForPlatform(QObject *parent) {
    return new FreedesktopNotifier(QDBusConnection::sessionBus(), parent);
}

#endif
