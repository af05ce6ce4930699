#pragma once

#include "chaos.h"
#include "incomingrequest.h"

#include <QAbstractHttpServer>
#include <QPointer>

#include <chrono>

class FaultInjector;
class Routes;
class QTcpSocket;

// The HTTPS front: hands each request to the routes, after the configured delay and unless a
// fault is due, and logs one line per answer. Answers are written by hand so that any status
// (including injected ones) goes out with exactly the headers chosen.
class DevServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    DevServer(Routes &routes, FaultInjector &faults, Chaos &chaos, std::chrono::milliseconds delay,
              QObject *parent = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    void answer(const QPointer<QTcpSocket> &socket, const IncomingRequest &request, bool closing,
                Fault fault = Fault::None);

    Routes &routes_;
    FaultInjector &faults_;
    Chaos &chaos_;
    std::chrono::milliseconds delay_;
};
