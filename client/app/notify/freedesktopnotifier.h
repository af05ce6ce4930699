#pragma once

#include "notifier.h"

#include <QDBusConnection>
#include <QStringList>

#include <optional>

class QDBusPendingCallWatcher;

// Notifications through the freedesktop notification service (org.freedesktop.Notifications) on
// a D-Bus session bus. Every call is asynchronous; a notice given while one is on its way waits
// for its id, so that it replaces it, and only the newest waiting notice is sent.
class FreedesktopNotifier : public Notifier {
    Q_OBJECT

public:
    explicit FreedesktopNotifier(QDBusConnection bus, QObject *parent = nullptr);

    static constexpr char serviceName[] = "org.freedesktop.Notifications";
    static constexpr char objectPath[] = "/org/freedesktop/Notifications";
    static constexpr char interfaceName[] = "org.freedesktop.Notifications";

protected:
    void send(const Notice &notice) override;

private slots:
    void onActivationToken(uint id, const QString &token);
    void onActionInvoked(uint id, const QString &action);
    void onNotificationClosed(uint id, uint reason);

private:
    void sendWaiting();
    void askCapabilities();
    void onCapabilities(QDBusPendingCallWatcher *call);
    void onNotified(QDBusPendingCallWatcher *call);

    QDBusConnection bus_;
    std::optional<QStringList> capabilities_; // asked before the first notice
    std::optional<Notice> waiting_;
    bool calling_ = false;
    uint replaces_ = 0; // the notice on show, for the next one to replace; 0 for none
    uint shown_ = 0;    // the last notice shown, closed or not: its action may still arrive
    QByteArray activationToken_; // sent for `shown_` just before its action, for the window
};
