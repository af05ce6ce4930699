#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>

#include <functional>

class VerdanApi;

// Every text a message area (SnackbarHost) put on screen, in order; messages come and go on
// their own timer, so a test reads them here rather than catching them while they show.
class MessageLog : public QObject {
    Q_OBJECT
public:
    void watch(QObject *area);
    QStringList texts() const { return texts_; }

private slots:
    void record();

private:
    QPointer<QObject> area_;
    QStringList texts_;
};

// The client's real root window, loaded with a given client, and a few ways to reach into it
// the way an operator would: by the screen on show and its state, by what the screen shows,
// and with the mouse.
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

    // Matching items on show (visible and opaque up to the root, not empty) in the window or
    // under `root`, including open pop-ups, top to bottom, then left to right.
    QList<QQuickItem *> shown(const std::function<bool(QQuickItem *)> &match,
                              QQuickItem *root = nullptr) const;
    // Shown buttons and texts reading `text`; a button's own label does not count apart from it.
    QList<QQuickItem *> shownWithText(const QString &text, QQuickItem *root = nullptr) const;
    // Scrolls the lists holding the item until it is in view, then clicks its centre.
    void click(QQuickItem *item) const;
    // Types ASCII text into whatever has the keyboard focus, one key at a time.
    void type(const QString &text) const;
    // Every message the window's message area has shown since the window was loaded.
    QStringList messages() const { return messages_.texts(); }

private:
    QQmlApplicationEngine engine_;
    MessageLog messages_;
};
