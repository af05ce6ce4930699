#pragma once

#include "instanceplace.h"
#include "launchactivation.h"

#include <QLocalServer>
#include <QObject>

class QLocalSocket;

// One running copy of the program per user, so that two never write the credential file at
// once. The first start listens on a local socket (a Unix socket in the user's runtime folder,
// a named pipe under Windows) named by the application id; a later start passes its launch
// activation to the running copy, which brings its window forward, and then leaves.
//
// claim() needs no application object, so that a later start leaves before it connects to
// the display; the running copy then listen()s once its application object exists.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    enum class Role {
        Primary,    // this is to be the running copy: go on starting, and listen()
        Secondary,  // the running copy took the request: leave
        Unanswered, // a running copy exists but did not take the request: leave
        Unguarded,  // no private place to meet (see problem()): start without the guard
    };

    explicit SingleInstance(const QString &appId, QObject *parent = nullptr);

    // Settles this start's role; blocks for at most `answerTimeoutMs` while a running copy
    // answers. Of two simultaneous starts, one is Primary and the other waits for it to
    // listen() and hands over.
    Role claim(const LaunchActivation &launch, int answerTimeoutMs = 5000);
    // After a Primary claim, once the application object exists: takes later starts'
    // requests from here on. False (see problem()) if it cannot.
    bool listen();
    QString problem() const { return problem_; }

signals:
    // A later start asked the running copy to come forward.
    void activationRequested(const LaunchActivation &launch);

private:
    enum class HandOver { Done, NoServer, NoAnswer };
    HandOver handOver(const LaunchActivation &launch, int timeoutMs);
    void serve(QLocalSocket *socket);

    QString appId_;
    std::optional<InstancePlace> place_;
    InstanceLock lock_; // held from a Primary claim until listening
    QLocalServer server_;
    QString problem_;
};
