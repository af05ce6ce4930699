/*
 * Plays the notification server over D-Bus with no state beyond the call log and an id counter.
 * After publish, QtDBus routes incoming method calls to the public slots, and the signals go out
 * to clients.
 */
#include "fakenotifications.h"

#include <QDBusConnection>

bool FakeNotifications::publish(const QString &connectionName) {
    QDBusConnection bus(connectionName);
    // The object is registered first, so a client that sees the name appear finds the object
    // already there. If that fails, the name is not requested.
    return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                              QDBusConnection::ExportAllSlots |
                                  QDBusConnection::ExportAllSignals) &&
           bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

uint FakeNotifications::Notify(const QString &appName, uint replacesId, const QString &appIcon,
                               const QString &summary, const QString &body,
                               const QStringList &actions, const QVariantMap &hints,
                               int expireTimeout) {
    // Only an id handed out before can be replaced. With lastId_ at 2, replacesId 1 answers 1,
    // while 5 is treated as new and answers 3.
    const bool replacing = replacesId != 0 && replacesId <= lastId_;
    const uint id = replacing ? replacesId : ++lastId_;
    calls.append({appName, replacesId, appIcon, summary, body, actions, hints, expireTimeout, id});
    return id;
}

// QtDBus sends the return value first and the reference parameters after it, so the reply reads
// name, vendor, version, specVersion.
QString FakeNotifications::GetServerInformation(QString &vendor, QString &version,
                                                QString &specVersion) {
    vendor = QStringLiteral("App Verdan tests");
    version = QStringLiteral("1");
    specVersion = QStringLiteral("1.2");
    return QStringLiteral("fake-notifications");
}
