#pragma once

#include <QObject>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QString>

class VerdanApi;

// The client's real root window, loaded with a given client, and a few ways to reach into it
// the way an operator would: by the screen on show and its state.
class ClientWindow {
public:
    explicit ClientWindow(VerdanApi &api);

    QQuickWindow *window() const;
    // The named object (objectName) in the window, or null.
    QObject *find(const QString &objectName) const;
    // Waits until the named object exists (and, for items, is visible).
    bool waitFor(const QString &objectName, int timeoutMs = 10000) const;
    // Waits until the named object no longer exists.
    bool waitGone(const QString &objectName, int timeoutMs = 10000) const;
    bool grab(const QString &path) const;

private:
    QQmlApplicationEngine engine_;
};
