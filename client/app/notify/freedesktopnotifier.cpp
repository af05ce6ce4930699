#include "freedesktopnotifier.h"

#include "buildconfig.h"
#include "launchactivation.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <utility>

namespace {

const QString defaultAction = QStringLiteral("default");

QDBusMessage call(const char *method) {
    return QDBusMessage::createMethodCall(QLatin1String(FreedesktopNotifier::serviceName),
                                          QLatin1String(FreedesktopNotifier::objectPath),
                                          QLatin1String(FreedesktopNotifier::interfaceName),
                                          QLatin1String(method));
}

} // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QObject *parent)
    : Notifier(parent), bus_(std::move(bus)) {
    if (!bus_.isConnected())
        return;
    // Subscribed up front: the service may start later, and its signals come to every client.
    // A server that knows the window system sends a token proving that the operator clicked,
    // just before the action; without it a Wayland compositor refuses the window the focus.
    bus_.connect(QLatin1String(serviceName), QLatin1String(objectPath),
                 QLatin1String(interfaceName), QStringLiteral("ActivationToken"), this,
                 SLOT(onActivationToken(uint, QString)));
    bus_.connect(QLatin1String(serviceName), QLatin1String(objectPath),
                 QLatin1String(interfaceName), QStringLiteral("ActionInvoked"), this,
                 SLOT(onActionInvoked(uint, QString)));
    bus_.connect(QLatin1String(serviceName), QLatin1String(objectPath),
                 QLatin1String(interfaceName), QStringLiteral("NotificationClosed"), this,
                 SLOT(onNotificationClosed(uint, uint)));
}

void FreedesktopNotifier::send(const Notice &notice) {
    if (!bus_.isConnected())
        return;
    waiting_ = notice;
    if (calling_)
        return;
    if (capabilities_)
        sendWaiting();
    else
        askCapabilities();
}

// Whether the body may hold markup decides whether names are escaped in it.
void FreedesktopNotifier::askCapabilities() {
    calling_ = true;
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call("GetCapabilities")), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            &FreedesktopNotifier::onCapabilities);
}

void FreedesktopNotifier::onCapabilities(QDBusPendingCallWatcher *watcher) {
    watcher->deleteLater();
    calling_ = false;
    const QDBusPendingReply<QStringList> reply = *watcher;
    if (reply.isError()) {
        // No service: nothing to show, and the next notice asks again.
        waiting_.reset();
        return;
    }
    capabilities_ = reply.value();
    sendWaiting();
}

void FreedesktopNotifier::sendWaiting() {
    if (!waiting_)
        return;
    const Notice notice = *std::exchange(waiting_, std::nullopt);
    const bool markup = capabilities_->contains(QStringLiteral("body-markup"));

    QDBusMessage notify = call("Notify");
    const QVariantMap hints{
        {QStringLiteral("category"), QStringLiteral("network")},
        {QStringLiteral("desktop-entry"), QString::fromLatin1(buildconfig::appId)},
    };
    // The default action is what activating the notice does; the label shows where servers
    // list actions as buttons.
    const QStringList actions{defaultAction, tr("Open App Verdan")};
    notify << tr("App Verdan") << replaces_ << QString::fromLatin1(buildconfig::appId)
           << notice.summary << (markup ? notice.body.toHtmlEscaped() : notice.body) << actions
           << hints << -1;
    calling_ = true;
    auto *watcher = new QDBusPendingCallWatcher(bus_.asyncCall(notify), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, &FreedesktopNotifier::onNotified);
}

void FreedesktopNotifier::onNotified(QDBusPendingCallWatcher *watcher) {
    watcher->deleteLater();
    calling_ = false;
    const QDBusPendingReply<uint> reply = *watcher;
    // After an error (the service went away) the next notice starts a new one.
    replaces_ = reply.isError() ? 0 : reply.value();
    if (reply.isError())
        capabilities_.reset();
    else
        shown_ = replaces_;
    if (waiting_)
        send(*waiting_);
}

void FreedesktopNotifier::onActivationToken(uint id, const QString &token) {
    if (id != 0 && id == shown_)
        activationToken_ = LaunchActivation::sanitized(token.toUtf8());
}

void FreedesktopNotifier::onActionInvoked(uint id, const QString &action) {
    // A token is good for one activation, and only for the action it came before.
    const QByteArray token = std::exchange(activationToken_, QByteArray());
    if (id != 0 && id == shown_ && action == defaultAction)
        activate(token);
}

// A closed notice cannot be replaced: the next one is new.
void FreedesktopNotifier::onNotificationClosed(uint id, uint) {
    if (id == replaces_)
        replaces_ = 0;
}
