#include "singleinstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalSocket>
#include <QTimer>

// The exchange, one line each: the running copy greets with "app-verdan <pid>", the new start
// sends "activate <token> <startup id>" ("-" for none), the running copy answers "ok".
namespace {

constexpr qsizetype maxLineLength = 2048;
constexpr int serveTimeoutMs = 5000;

QByteArray orDash(const QByteArray &value) {
    return value.isEmpty() ? QByteArray("-") : value;
}
QByteArray fromDash(const QByteArray &value) {
    return value == "-" ? QByteArray() : value;
}

// Reads one line within the deadline; empty when none came.
QByteArray readLine(QLocalSocket &socket, const QDeadlineTimer &deadline) {
    while (!socket.canReadLine()) {
        if (socket.bytesAvailable() > maxLineLength ||
            !socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
            return {};
    }
    return socket.readLine(maxLineLength).trimmed();
}

} // namespace

SingleInstance::SingleInstance(const QString &appId, QObject *parent)
    : QObject(parent), appId_(appId) {
    qRegisterMetaType<LaunchActivation>();
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = server_.nextPendingConnection())
            serve(socket);
    });
}

SingleInstance::Role SingleInstance::claim(const LaunchActivation &launch, int answerTimeoutMs) {
    place_ = instancePlace(appId_, &problem_);
    if (!place_)
        return Role::Unguarded;

    // The usual case, a copy already running, needs no lock.
    HandOver handed = handOver(launch, answerTimeoutMs);
    if (handed != HandOver::NoServer)
        return handed == HandOver::Done ? Role::Secondary : Role::Unanswered;

    // Two starts at once: the one holding the lock goes on to listen, the other waits for the
    // lock and then finds it. The lock of a start that died went with its process.
    switch (lock_.lock(place_->lockPath, answerTimeoutMs)) {
    case InstanceLock::Result::Locked:
        break;
    case InstanceLock::Result::Busy: // a start that hangs before listening
        return Role::Unanswered;
    case InstanceLock::Result::Failed:
        problem_ = QStringLiteral("cannot lock %1").arg(place_->lockPath);
        return Role::Unguarded;
    }
    handed = handOver(launch, answerTimeoutMs);
    if (handed != HandOver::NoServer) {
        lock_.unlock();
        return handed == HandOver::Done ? Role::Secondary : Role::Unanswered;
    }
    return Role::Primary;
}

bool SingleInstance::listen() {
    if (!place_)
        return false;
    // Nobody answers on the name: any socket file there was left by a copy that crashed.
    QLocalServer::removeServer(place_->serverName);
    const bool listening = server_.listen(place_->serverName);
    if (!listening)
        problem_ = QStringLiteral("cannot listen on %1: %2")
                       .arg(place_->serverName, server_.errorString());
    lock_.unlock();
    return listening;
}

SingleInstance::HandOver SingleInstance::handOver(const LaunchActivation &launch, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(place_->serverName);
    if (!socket.waitForConnected(static_cast<int>(deadline.remainingTime())))
        return socket.error() == QLocalSocket::SocketTimeoutError ? HandOver::NoAnswer
                                                                  : HandOver::NoServer;

    const QList<QByteArray> greeting = readLine(socket, deadline).split(' ');
    bool pidOk = false;
    const qint64 pid = greeting.value(1).toLongLong(&pidOk);
    if (greeting.size() != 2 || greeting[0] != "app-verdan" || !pidOk)
        return HandOver::NoAnswer;
    allowForegroundWindow(pid);

    socket.write("activate " + orDash(launch.activationToken) + ' ' + orDash(launch.startupId) +
                 '\n');
    return readLine(socket, deadline) == "ok" ? HandOver::Done : HandOver::NoAnswer;
}

void SingleInstance::serve(QLocalSocket *socket) {
    socket->setParent(this);
    // A peer that says nothing, or too much, is dropped without holding anything up.
    auto *timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, &QLocalSocket::abort);
    timeout->start(serveTimeoutMs);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > maxLineLength)
                socket->abort();
            return;
        }
        const QList<QByteArray> words = socket->readLine(maxLineLength).trimmed().split(' ');
        if (words.size() != 3 || words[0] != "activate") {
            socket->abort();
            return;
        }
        socket->write("ok\n");
        socket->disconnectFromServer();
        emit activationRequested({LaunchActivation::sanitized(fromDash(words[1])),
                                  LaunchActivation::sanitized(fromDash(words[2]))});
    });
    socket->write("app-verdan " + QByteArray::number(QCoreApplication::applicationPid()) + '\n');
}
