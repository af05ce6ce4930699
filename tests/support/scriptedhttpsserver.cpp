/*
 * Serves HTTPS on loopback and answers each request from a queue of prepared answers, then from a
 * handler, then with a 500. Bytes from a socket gather in its connection's buffer; serve() takes
 * whole requests out of it, records and announces them, and hands the chosen answer to send(), at
 * once or after a timer. Everything runs in signal handlers, so the thread that owns the server
 * must keep its event loop turning, as waitForRequests() does.
 */
#include "scriptedhttpsserver.h"

#include "httprequestreader.h"

#include <QPointer>
#include <QSslServer>
#include <QSslSocket>
#include <QTest>
#include <QTimer>

// State of one client, shared by the lambdas on its socket and timers. The socket deletes itself
// after disconnecting, so this may outlive it; the QPointer then reads as null.
struct ScriptedHttpsServer::Connection {
    QPointer<QSslSocket> socket;
    int id = 0;
    quint16 peerPort = 0;
    QByteArray protocol;
    QByteArray buffer;
    bool answering = false; // requests after this one wait until it is answered
    // Once set, serve() takes nothing more from the buffer, even if whole requests are left in it.
    bool closing = false;
};

ScriptedHttpsServer::ScriptedHttpsServer(QObject *parent)
    : ScriptedHttpsServer(ThrowawayCa::generate(), parent) {}

ScriptedHttpsServer::ScriptedHttpsServer(ThrowawayCa ca, QObject *parent)
    : QObject(parent), m_ca(std::move(ca)), m_server(new QSslServer(this)) {
    m_server->setSslConfiguration(m_ca.serverConfiguration());
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this,
            &ScriptedHttpsServer::acceptConnections);
    // Port 0 lets the system pick a free port, which port() reports afterwards. A failure only
    // warns, so callers have to check isListening().
    if (!m_server->listen(QHostAddress::LocalHost, 0))
        qWarning("ScriptedHttpsServer: cannot listen: %s", qPrintable(m_server->errorString()));
}

ScriptedHttpsServer::~ScriptedHttpsServer() = default;

bool ScriptedHttpsServer::isListening() const {
    return m_server->isListening();
}

quint16 ScriptedHttpsServer::port() const {
    return m_server->serverPort();
}

QUrl ScriptedHttpsServer::baseUrl() const {
    return QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port()));
}

QUrl ScriptedHttpsServer::url(const QByteArray &pathAndQuery) const {
    // Takes the path already percent-encoded and keeps it so; in strict mode malformed input gives
    // an invalid URL instead of a repaired one.
    return QUrl::fromEncoded(baseUrl().toEncoded() + pathAndQuery, QUrl::StrictMode);
}

void ScriptedHttpsServer::enqueue(ScriptedAnswer answer) {
    m_script.enqueue(std::move(answer));
}

void ScriptedHttpsServer::enqueue(const QList<ScriptedAnswer> &answers) {
    for (const ScriptedAnswer &answer : answers)
        m_script.enqueue(answer);
}

// The changed configuration reaches only connections accepted later, so call this before the
// client connects.
void ScriptedHttpsServer::offerHttp2() {
    QSslConfiguration tls = m_server->sslConfiguration();
    tls.setAllowedNextProtocols({QSslConfiguration::ALPNProtocolHTTP2, "http/1.1"});
    m_server->setSslConfiguration(tls);
}

void ScriptedHttpsServer::setHandler(Handler handler) {
    m_handler = std::move(handler);
}

bool ScriptedHttpsServer::waitForRequests(int count, int timeoutMs) {
    // Counts all requests recorded so far, not just those arriving during the wait.
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, timeoutMs);
}

void ScriptedHttpsServer::answerDelayedNow() {
    for (const QPointer<QTimer> &timer : std::as_const(m_delayed)) {
        // A timer that fired or went with its socket is null or inactive here. Restarting with 0
        // sends the answer from the event loop, not inside this call.
        if (timer && timer->isActive())
            timer->start(0);
    }
    m_delayed.clear();
}

void ScriptedHttpsServer::closeConnections() {
    // Accepted sockets are children of the QSslServer.
    for (QSslSocket *socket : m_server->findChildren<QSslSocket *>())
        socket->disconnectFromHost();
}

void ScriptedHttpsServer::acceptConnections() {
    while (m_server->hasPendingConnections()) {
        auto *socket = qobject_cast<QSslSocket *>(m_server->nextPendingConnection());
        if (!socket)
            continue;
        auto connection = std::make_shared<Connection>();
        connection->socket = socket;
        connection->id = ++m_connectionCount;
        connection->peerPort = socket->peerPort();
        connection->protocol = socket->sslConfiguration().nextNegotiatedProtocol();
        m_protocols.append(connection->protocol);
        connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        // A connection dropped here has already been counted and its protocol noted, but it never
        // yields a request.
        if (m_dropBeforeRequest > 0) {
            --m_dropBeforeRequest;
            socket->disconnectFromHost();
            continue;
        }
        connect(socket, &QIODevice::readyRead, this, [this, connection] {
            connection->buffer += connection->socket->readAll();
            serve(connection);
        });
        // Bytes that arrived before readyRead was connected may bring no further signal, so they
        // are read by hand.
        if (socket->bytesAvailable() > 0) {
            connection->buffer += socket->readAll();
            serve(connection);
        }
    }
}

void ScriptedHttpsServer::serve(const std::shared_ptr<Connection> &connection) {
    // One read can hold several requests: with two in the buffer, the first is answered and the
    // loop takes the second. A delayed or closing answer ends the loop.
    while (connection->socket && !connection->answering && !connection->closing) {
        RecordedRequest request;
        const auto result = HttpRequestReader::take(connection->buffer, request);
        // The next readyRead appends more bytes and tries again.
        if (result == HttpRequestReader::Result::Incomplete)
            return;
        if (result == HttpRequestReader::Result::Malformed) {
            connection->buffer.clear();
            send(connection, {.status = 400, .body = "malformed request", .close = true});
            return;
        }
        request.connectionId = connection->id;
        request.peerPort = connection->peerPort;
        request.protocol = connection->protocol;
        m_requests.append(request);
        // Emitted before the answer is chosen, so a directly connected slot can still enqueue the
        // answer to this very request.
        emit requestReceived(request);

        ScriptedAnswer answer = nextAnswer(request);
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
            // As a child of the socket the timer dies with it, and an answer to a client that has
            // left is never sent.
            auto *timer = new QTimer(connection->socket.data());
            timer->setSingleShot(true);
            connect(timer, &QTimer::timeout, this, [this, connection, answer, timer] {
                timer->deleteLater();
                send(connection, answer);
                // Must be cleared before serve(), whose loop would otherwise not run and leave
                // requests buffered during the delay unanswered.
                connection->answering = false;
                serve(connection);
            });
            timer->start(answer.delay);
            m_delayed.append(timer);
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

ScriptedAnswer ScriptedHttpsServer::nextAnswer(const RecordedRequest &request) {
    if (!m_script.isEmpty())
        return m_script.dequeue();
    if (m_handler)
        return m_handler(request);
    return {.status = 500,
            .headers = {{"Content-Type", "text/plain"}},
            .body = "no scripted answer for " + request.method + ' ' + request.path};
}
