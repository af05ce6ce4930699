/*
 * Plays the system prompter on D-Bus: it accepts prompts, keeps them as open in shown_ and tells
 * the callers when the test dismisses them. A prompt is known by its caller together with its
 * callback path. Calls back to the callers use the connection named in publish(), which therefore
 * has to come first.
 */
#include "silentprompter.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCall>

#include <utility>

namespace {
const QString callbackInterface = QStringLiteral("org.gnome.keyring.internal.Prompter.Callback");
} // namespace

bool SilentPrompter::publish(const QString &connectionName) {
    connectionName_ = connectionName;
    QDBusConnection bus(connectionName);
    // The object is registered before the name, so a caller that sees the name appear finds the
    // object already there.
    return bus.registerObject(QStringLiteral("/org/gnome/keyring/Prompter"), this,
                              QDBusConnection::ExportAllSlots) &&
           bus.registerService(QStringLiteral("org.gnome.keyring.SystemPrompter"));
}

void SilentPrompter::BeginPrompting(const QDBusObjectPath &callback) {
    // Ready at once, as gcr's prompter is when no other dialog is up; told after this call's
    // own answer has gone out, as the caller expects.
    const QString caller = message().service();
    // message() is valid only while the D-Bus call is being handled, so the queued lambda works
    // with a copy of the caller's name.
    QMetaObject::invokeMethod(
        this,
        [this, caller, callback] {
            callBack(caller, callback, QStringLiteral("PromptReady"),
                     {QString(), QVariant::fromValue(QVariantMap()), QString()});
        },
        Qt::QueuedConnection);
}

void SilentPrompter::PerformPrompt(const QDBusObjectPath &callback, const QString &type,
                                   const QVariantMap &properties, const QString &exchange) {
    Q_UNUSED(properties)
    Q_UNUSED(exchange)
    // Shown, and never answered.
    forget(message().service(), callback);
    // A repeated prompt for the same callback replaces its entry but is counted again: two calls
    // leave one entry in shown_ and add 2 to shownEver_.
    shown_.append({message().service(), callback, type});
    ++shownEver_;
}

void SilentPrompter::StopPrompting(const QDBusObjectPath &callback) {
    forget(message().service(), callback);
}

void SilentPrompter::dismissAll() {
    // The list is emptied first, so shown() is already clear when the callers are told.
    const QList<Prompt> open = std::exchange(shown_, {});
    for (const Prompt &prompt : open)
        callBack(prompt.caller, prompt.callback, QStringLiteral("PromptDone"), {});
}

void SilentPrompter::callBack(const QString &caller, const QDBusObjectPath &callback,
                              const QString &method, const QVariantList &arguments) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(caller, callback.path(), callbackInterface, method);
    call.setArguments(arguments);
    // Does not wait for the reply, so a slow caller cannot hold up the test's event loop.
    QDBusConnection(connectionName_).asyncCall(call);
}

void SilentPrompter::forget(const QString &caller, const QDBusObjectPath &callback) {
    // The path alone is not enough, since two callers may use the same object path on their own
    // connections.
    shown_.removeIf([&](const Prompt &prompt) {
        return prompt.caller == caller && prompt.callback == callback;
    });
}
