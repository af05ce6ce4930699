#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

// What a launcher hands a program it starts so that the program's window may take the focus:
// an XDG activation token (Wayland) and a startup notification id (X11). A second start of
// the program forwards them to the running one, whose window is the one to come forward.
struct LaunchActivation {
    QByteArray activationToken; // XDG_ACTIVATION_TOKEN
    QByteArray startupId;       // DESKTOP_STARTUP_ID

    // Read before QGuiApplication exists: Qt removes the startup id from the environment.
    static LaunchActivation fromEnvironment();

    // The one that counts under a Qt platform ("xcb", "wayland", ...).
    QByteArray tokenFor(const QString &platformName) const;

    // A launcher's token is printable ASCII without spaces; anything else is dropped.
    static QByteArray sanitized(const QByteArray &token);

    bool operator==(const LaunchActivation &) const = default;
};

Q_DECLARE_METATYPE(LaunchActivation)
