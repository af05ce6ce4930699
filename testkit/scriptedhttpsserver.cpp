/*
 * Answers HTTPS requests from a script and records what it received. Data flows from the
 * listener's sockets into a per-connection buffer, through the request reader into serve, which
 * records the request, picks an answer and sends it or schedules it. Everything runs on the event
 * loop, so a test must let it spin for requests to be served. On one connection, answers go out in
 * the order of the requests.
 */
#include "scriptedhttpsserver.h"

#include "httpslistener.h"
#include "httprequestreader.h"

#include <QPointer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>

// State of one accepted connection, shared by the slots and timers that work on it. It can outlive
// its socket, so the pointer is a QPointer that turns null when the socket is deleted.
struct ScriptedHttpsServer::Connection {
    QPointer<QTcpSocket> socket;
    int id = 0;
    quint16 peerPort = 0;
    QByteArray protocol;
    bool protocolKnown = false; // told by the TLS side before the first request
    QByteArray buffer;
    bool answering = false; // requests after this one wait until it is answered
    // Set once the server begins to close; requests left in the buffer are then not served.
    bool closing = false;
};

ScriptedHttpsServer::ScriptedHttpsServer(QObject *parent)
    : ScriptedHttpsServer(ThrowawayCa::generate(), parent) {}

ScriptedHttpsServer::ScriptedHttpsServer(ThrowawayCa ca, QObject *parent)
    : QObject(parent), ca_(std::move(ca)), listener_(new HttpsListener(ca_, this)) {
    connect(listener_->server(), &QTcpServer::pendingConnectionAvailable, this,
            &ScriptedHttpsServer::acceptConnections);
    if (!listener_->isListening())
        qWarning("ScriptedHttpsServer: cannot listen: %s", qPrintable(listener_->errorString()));
}

ScriptedHttpsServer::~ScriptedHttpsServer() = default;

bool ScriptedHttpsServer::isListening() const {
    return listener_->isListening();
}

quint16 ScriptedHttpsServer::port() const {
    return listener_->port();
}

QUrl ScriptedHttpsServer::baseUrl() const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port()));
}

QUrl ScriptedHttpsServer::url(const QByteArray &pathAndQuery) const {
    // The path is taken as already percent-encoded, so "/a%2Fb?q=1" keeps its "%2F". Strict mode
    // gives an invalid URL for bad input instead of repairing it.
    return QUrl::fromEncoded(baseUrl().toEncoded() + pathAndQuery, QUrl::StrictMode);
}

void ScriptedHttpsServer::enqueue(ScriptedAnswer answer) {
    script_.enqueue(std::move(answer));
}

void ScriptedHttpsServer::enqueue(const QList<ScriptedAnswer> &answers) {
    for (const ScriptedAnswer &answer : answers)
        script_.enqueue(answer);
}

void ScriptedHttpsServer::offerHttp2() {
    listener_->offerHttp2();
}

void ScriptedHttpsServer::setHandler(Handler handler) {
    handler_ = std::move(handler);
}

bool ScriptedHttpsServer::waitForRequests(int count, int timeoutMs) {
    // Spins the event loop while waiting, which lets this server work in the same thread. The
    // count covers all of requests_, not just those arriving during the call.
    return QTest::qWaitFor([&] { return requests_.size() >= count; }, timeoutMs);
}

void ScriptedHttpsServer::answerDelayedNow() {
    for (const QPointer<QTimer> &timer : std::as_const(delayed_)) {
        // Restarting with 0 sends the answer through the usual timeout slot on the next pass of
        // the event loop, not within this call. Timers that already fired, or died with their
        // socket, are skipped.
        if (timer && timer->isActive())
            timer->start(0);
    }
    delayed_.clear();
}

void ScriptedHttpsServer::closeConnections() {
    // Accepted sockets are children of the listening server.
    for (QTcpSocket *socket : listener_->server()->findChildren<QTcpSocket *>())
        socket->disconnectFromHost();
}

void ScriptedHttpsServer::acceptConnections() {
    QTcpServer *server = listener_->server();
    // One signal may stand for several waiting connections, so the queue is emptied.
    while (server->hasPendingConnections()) {
        QTcpSocket *socket = server->nextPendingConnection();
        if (!socket)
            continue;
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        connection->id = ++connectionCount_;
        connection->peerPort = socket->peerPort();
        learnProtocol(connection);
        // Connected before the drop below, so dropped sockets are deleted too.
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        // Counts down per connection: at 2, the next two are closed with no request read, and the
        // third is served.
        if (dropBeforeRequest_ > 0) {
            --dropBeforeRequest_;
            socket->disconnectFromHost();
            continue;
        }
        connect(socket, &QIODevice::readyRead, this, [this, connection] {
            connection->buffer += connection->socket->readAll();
            if (learnProtocol(connection))
                serve(connection);
        });
        // Bytes that arrived before readyRead was connected may not be signalled again, so they
        // are handled here.
        if (socket->bytesAvailable() > 0) {
            connection->buffer += socket->readAll();
            if (learnProtocol(connection))
                serve(connection);
        }
    }
}

bool ScriptedHttpsServer::learnProtocol(const std::shared_ptr<Connection> &connection) {
    // Once the protocol is known this is skipped, so protocols_ gets one entry per connection, and
    // request bytes are not mistaken for the protocol line.
    if (!connection->protocolKnown &&
        listener_->takeProtocol(connection->socket, connection->buffer, connection->protocol)) {
        connection->protocolKnown = true;
        protocols_.append(connection->protocol);
    }
    return connection->protocolKnown;
}

void ScriptedHttpsServer::serve(const std::shared_ptr<Connection> &connection) {
    // Loops because one read can hold several requests. It stops when the socket is gone, a
    // delayed answer is pending or the connection is closing.
    while (connection->socket && !connection->answering && !connection->closing) {
        RecordedRequest request;
        const auto result = HttpRequestReader::take(connection->buffer, request);
        if (result == HttpRequestReader::Result::Incomplete)
            return;
        if (result == HttpRequestReader::Result::Malformed) {
            // After a parse error the start of the next request is unknown, so the rest is
            // discarded and the connection closed.
            connection->buffer.clear();
            send(connection, {.status = 400, .body = "malformed request", .close = true});
            return;
        }
        request.connectionId = connection->id;
        request.peerPort = connection->peerPort;
        request.protocol = connection->protocol;
        requests_.append(request);
        // Emitted before the answer is chosen, so a directly connected slot can still enqueue the
        // answer to this request.
        emit requestReceived(request);

        ScriptedAnswer answer = nextAnswer(request);
        // The request has been recorded by now and the scripted answer used up, although nothing
        // is sent.
        if (answer.drop) {
            connection->closing = true;
            connection->socket->disconnectFromHost();
            return;
        }
        if (request.header("Connection").compare("close", Qt::CaseInsensitive) == 0)
            answer.close = true;
        if (answer.delay.count() > 0) {
            // Later requests on this connection wait; other connections go on being served.
            connection->answering = true;
            // As a child of the socket, the timer dies with it, and the answer is then never sent.
            auto *timer = new QTimer(connection->socket.data());
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, this, [this, connection, answer, timer] {
                timer->deleteLater();
                send(connection, answer);
                // Cleared only after sending, then serve takes up the requests that were buffered
                // during the delay.
                connection->answering = false;
                serve(connection);
            });
            timer->start(answer.delay);
            delayed_.append(timer);
        } else {
            send(connection, answer);
        }
    }
}

void ScriptedHttpsServer::send(const std::shared_ptr<Connection> &connection,
                               const ScriptedAnswer &answer) {
    if (!connection->socket)
        return;
    connection->socket->write(answer.toWire());
    if (answer.close) {
        connection->closing = true;
        connection->socket->disconnectFromHost(); // after the pending bytes are written
    }
}

// Scripted answers go first, in order. With one queued and a handler set, the first request gets
// the queued answer and the second goes to the handler. With neither, a 500 naming the request
// shows the test what was unexpected.
ScriptedAnswer ScriptedHttpsServer::nextAnswer(const RecordedRequest &request) {
    if (!script_.isEmpty())
        return script_.dequeue();
    if (handler_)
        return handler_(request);
    return {.status = 500,
            .headers = {{"Content-Type", "text/plain"}},
            .body = "no scripted answer for " + request.method + ' ' + request.path};
}
