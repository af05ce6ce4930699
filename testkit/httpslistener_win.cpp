/*
 * Listens in plain TCP and has the host put TLS in front. Clients connect to the host's port, and
 * the host forwards to server_, so the two ports differ. The control connection lives in front_ as
 * long as the listener does.
 */
#include "httpslistener.h"

#include "hosttlsfront.h"

#include <QTemporaryDir>

struct HttpsListener::Front {
    HostTlsFront control;
    // The CA's files where the host reads them (Wine's Z: is the host's root).
    QTemporaryDir files{QStringLiteral("Z:/tmp/verdan-front-XXXXXX")};
    quint16 port = 0;
};

HttpsListener::HttpsListener(const ThrowawayCa &ca, QObject *parent)
    : QObject(parent), server_(new QTcpServer(this)), front_(std::make_unique<Front>()) {
    // The local server must listen first, because the host is told its port. Each early return
    // leaves front_->port at 0, which isListening reports as failure.
    if (!server_->listen(QHostAddress::LocalHost, 0))
        return;
    if (!front_->files.isValid() || !ca.save(front_->files.path()) || !front_->control.connect())
        return;
    const std::optional<QByteArray> port =
        front_->control.ask("front " + QByteArray::number(server_->serverPort()) + ' ' +
                            HostTlsFront::hostPath(front_->files.path()));
    if (port)
        front_->port = port->toUShort();
}

HttpsListener::~HttpsListener() = default;

bool HttpsListener::isListening() const {
    return server_->isListening() && front_->port != 0;
}

QString HttpsListener::errorString() const {
    return front_->port == 0 ? QStringLiteral("the host's TLS front gave no port")
                             : server_->errorString();
}

quint16 HttpsListener::port() const {
    return front_->port;
}

void HttpsListener::offerHttp2() {
    front_->control.ask("alpn h2,http/1.1");
}

bool HttpsListener::takeProtocol(QTcpSocket *, QByteArray &received, QByteArray &protocol) const {
    const qsizetype end = received.indexOf("\r\n");
    if (end < 0)
        return false;
    const QByteArray line = received.left(end);
    received.remove(0, end + 2);
    // From "alpn h2\r\nGET /" the protocol is "h2" and "GET /" stays in received. "alpn -" means
    // nothing was negotiated and gives an empty protocol.
    protocol = line.startsWith("alpn ") && line != "alpn -" ? line.mid(5) : QByteArray();
    return true;
}
