#pragma once

#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Stands in for a desktop's notification service (org.freedesktop.Notifications): records every
// Notify call, hands out ids as a real server does (the replaced one, or a new one) and plays the
// operator who activates or dismisses a notification.
class FakeNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Call {
        QString appName;
        uint replacesId = 0;
        QString appIcon;
        QString summary;
        QString body;
        QStringList actions;
        QVariantMap hints;
        int expireTimeout = 0;
        uint id = 0; // the answer
    };

    explicit FakeNotifications(QStringList capabilities = {QStringLiteral("body"),
                                                           QStringLiteral("actions")},
                               QObject *parent = nullptr)
        : QObject(parent), capabilities_(std::move(capabilities)) {}

    // Registers on the bus of `connectionName` under the service's name and path.
    bool publish(const QString &connectionName);

    QList<Call> calls;

    // The operator activates a notification's action, or the notification closes. A server
    // that can sends a window system token for the click just before the action.
    void invoke(uint id, const QString &action, const QString &activationToken = {}) {
        if (!activationToken.isEmpty())
            emit ActivationToken(id, activationToken);
        emit ActionInvoked(id, action);
    }
    void close(uint id, uint reason) { emit NotificationClosed(id, reason); }

public slots:
    uint Notify(const QString &appName, uint replacesId, const QString &appIcon,
                const QString &summary, const QString &body, const QStringList &actions,
                const QVariantMap &hints, int expireTimeout);
    QStringList GetCapabilities() { return capabilities_; }
    void CloseNotification(uint id) { emit NotificationClosed(id, 3); }
    QString GetServerInformation(QString &vendor, QString &version, QString &specVersion);

signals:
    void ActivationToken(uint id, const QString &activationToken);
    void ActionInvoked(uint id, const QString &actionKey);
    void NotificationClosed(uint id, uint reason);

private:
    QStringList capabilities_;
    uint lastId_ = 0;
};
