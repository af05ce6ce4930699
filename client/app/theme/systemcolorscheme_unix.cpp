#ifndef _WIN32

// The desktop portal's appearance setting, on a D-Bus session bus.
#include "systemcolorscheme.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString settingsInterface = QStringLiteral("org.freedesktop.portal.Settings");
const QString appearanceGroup = QStringLiteral("org.freedesktop.appearance");
const QString colorSchemeKey = QStringLiteral("color-scheme");

// Read() wraps the value in one variant more than SettingChanged does; peel off all of them.
QVariant unwrap(QVariant value) {
    for (int depth = 0; depth < 4 && value.metaType() == QMetaType::fromType<QDBusVariant>();
         ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

// 1 = prefer dark, 2 = prefer light, 0 = no preference (which we show light).
bool prefersDark(const QVariant &value) {
    return unwrap(value).toUInt() == 1;
}

} // namespace

SystemColorScheme::SystemColorScheme(QDBusConnection bus, QObject *parent) : QObject(parent) {
    watchPortal(bus);
}

void SystemColorScheme::watchPortal(QDBusConnection bus) {
    if (!bus.isConnected())
        return;

    // Subscribe first so that a change while the first answer is on its way is not lost; the bus
    // keeps the portal's messages in order, so the last one to arrive is the current setting.
    followsChanges_ =
        bus.connect(portalService, portalPath, settingsInterface, QStringLiteral("SettingChanged"),
                    this, SLOT(onPortalSettingChanged(QDBusMessage)));

    QDBusMessage read = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface,
                                                       QStringLiteral("Read"));
    read << appearanceGroup << colorSchemeKey;
    // Asynchronous: a missing or slow portal must not hold up the first window.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(read), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<QDBusVariant> reply = *call;
                // No portal, or one without this setting: stay light without a word.
                if (reply.isError())
                    return;
                setDark(prefersDark(reply.argumentAt(0)));
            });
}

void SystemColorScheme::onPortalSettingChanged(const QDBusMessage &message) {
    // SettingChanged(s namespace, s key, v value)
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3 || arguments[0].toString() != appearanceGroup ||
        arguments[1].toString() != colorSchemeKey)
        return;
    setDark(prefersDark(arguments[2]));
}

#endif // _WIN32
