#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// Where the dashboard's messages come out ("Tidewater is redeploying.", a failed redeploy).
// The redeploys still running share it with the dashboard, so that what they say when they
// end still comes out after the dashboard has gone; the window's message area listens.
class MessageOutlet : public QObject {
    Q_OBJECT
    QML_ANONYMOUS

public:
    using QObject::QObject;

    void raise(const QString &text) { emit raised(text); }

signals:
    void raised(const QString &text);
};
