/*
 * Asks the Secret Service two questions over D-Bus: which collection the default alias names, then
 * whether that collection is locked. The second call needs the object path from the first answer.
 * Any failure along the way gives false, so true means that the service itself reported the lock.
 */
#include "secretservicelock.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString serviceName = QStringLiteral("org.freedesktop.secrets");

// Sends the call and waits for its answer without blocking the event loop.
QCoro::Task<QDBusMessage> callAsync(QDBusMessage call) {
    // The watcher lives in the coroutine's frame, so it outlasts the wait for its signal.
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(call));
    // A call that has already finished may not signal again, so waiting for it could hang.
    if (!watcher.isFinished())
        co_await qCoro(&watcher, &QDBusPendingCallWatcher::finished);
    co_return watcher.reply();
}

} // namespace

QCoro::Task<bool> secretServiceLocked() {
    if (!QDBusConnection::sessionBus().isConnected())
        co_return false;

    auto readAlias = QDBusMessage::createMethodCall(
        serviceName, QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("ReadAlias"));
    readAlias << QStringLiteral("default");
    const QDBusMessage alias = co_await callAsync(readAlias);
    // D-Bus errors arrive as messages of another type, not as exceptions.
    if (alias.type() != QDBusMessage::ReplyMessage || alias.arguments().isEmpty())
        co_return false;
    const QString collection = alias.arguments().constFirst().value<QDBusObjectPath>().path();
    // The service answers "/" when no collection has the alias; an answer of another type gives an
    // empty path.
    if (collection.isEmpty() || collection == QLatin1String("/"))
        co_return false;

    auto getLocked = QDBusMessage::createMethodCall(
        serviceName, collection, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    getLocked << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
    const QDBusMessage locked = co_await callAsync(getLocked);
    if (locked.type() != QDBusMessage::ReplyMessage || locked.arguments().isEmpty())
        co_return false;
    // Properties.Get wraps the value in a D-Bus variant, which has to be unwrapped before the
    // boolean can be read.
    co_return locked.arguments().constFirst().value<QDBusVariant>().variant().toBool();
}
