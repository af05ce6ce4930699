#pragma once

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

// Stands in for the desktop's system prompter (gcr's org.gnome.keyring.SystemPrompter), which
// gnome-keyring asks to show its unlock dialog when a locked collection is read. It takes each
// prompt as the real one does (ready at once, then the dialog shown) and leaves it unanswered,
// as on a locked screen or a session without a display, until the test dismisses it: then
// gnome-keyring ends the Secret Service's prompt as dismissed.
class SilentPrompter : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.gnome.keyring.internal.Prompter")

public:
    // A dialog on show: who asked, where its answer goes, and what kind it is.
    struct Prompt {
        QString caller;
        QDBusObjectPath callback;
        QString type; // "password" or "confirm"
    };

    using QObject::QObject;

    // Registers on the bus of `connectionName` under the system prompter's name and path.
    bool publish(const QString &connectionName);

    // The dialogs shown and not yet dismissed or stopped by their caller.
    QList<Prompt> shown() const { return shown_; }
    // Every dialog ever shown.
    int shownEver() const { return shownEver_; }

    // The person closes every dialog on show without answering.
    void dismissAll();

public slots:
    void BeginPrompting(const QDBusObjectPath &callback);
    void PerformPrompt(const QDBusObjectPath &callback, const QString &type,
                       const QVariantMap &properties, const QString &exchange);
    void StopPrompting(const QDBusObjectPath &callback);

private:
    void callBack(const QString &caller, const QDBusObjectPath &callback, const QString &method,
                  const QVariantList &arguments);
    void forget(const QString &caller, const QDBusObjectPath &callback);

    QString connectionName_;
    QList<Prompt> shown_;
    int shownEver_ = 0;
};
