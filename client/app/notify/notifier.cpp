/*
 * Sending stores the notice's window, and a later activation raises whichever was stored last.
 */
#include "notifier.h"

#include "windowraise.h"

#include <QCoreApplication>
#include <QWindow>

void Notifier::notify(const Notice &notice, QWindow *window) {
    window_ = window;
    send(notice);
}

void Notifier::activate(const QByteArray &token) {
    raiseWindow(window_, token);
    emit activated();
}

Notifier *Notifier::forApplication() {
    // Becomes null if the application deletes the notifier, never dangling.
    static QPointer<Notifier> shared;
    if (!shared)
        shared = makeForPlatform(QCoreApplication::instance());
    return shared;
}
