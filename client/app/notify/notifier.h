#pragma once

#include "notice.h"

#include <QObject>
#include <QPointer>

class QWindow;

// The program's desktop notifications: one at a time, each replacing the one before, and
// activating one brings the window forward. Sending never blocks and never fails loudly: without
// a notification service nothing is shown.
class Notifier : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Shows the notice in place of the last one; activating it raises `window` (may be null).
    void notify(const Notice &notice, QWindow *window);

    // The platform's notifier, made on first use and kept for the run, so that a notice from a
    // later sign-in still replaces the last one.
    static Notifier *forApplication();

signals:
    // The operator activated the notice; its window has been asked to come forward.
    void activated();

protected:
    virtual void send(const Notice &notice) = 0;
    // For the platform side: the operator chose the notice's default action; `token` is the
    // activation token or startup id the notification service gave for it, if any.
    void activate(const QByteArray &token = {});

private:
    // Defined once per platform (platformnotifier*.cpp).
    static Notifier *makeForPlatform(QObject *parent);

    QPointer<QWindow> window_;
};
