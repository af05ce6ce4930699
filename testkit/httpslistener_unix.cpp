/*
 * Serves TLS inside this process: a QSslServer does the handshake with the CA's server
 * configuration, and the negotiated protocol is read from the socket itself. No bytes are taken
 * from the received data.
 */
#include "httpslistener.h"

#include <QSslServer>
#include <QSslSocket>

// Unused here, but the type must be complete where the unique_ptr to it is destroyed.
struct HttpsListener::Front {};

HttpsListener::HttpsListener(const ThrowawayCa &ca, QObject *parent)
    : QObject(parent), server_(new QSslServer(this)) {
    auto *tls = static_cast<QSslServer *>(server_);
    tls->setSslConfiguration(ca.serverConfiguration());
    server_->listen(QHostAddress::LocalHost, 0);
}

HttpsListener::~HttpsListener() = default;

bool HttpsListener::isListening() const {
    return server_->isListening();
}

QString HttpsListener::errorString() const {
    return server_->errorString();
}

quint16 HttpsListener::port() const {
    return server_->serverPort();
}

// Reconfigures the server, so it affects connections accepted afterwards.
void HttpsListener::offerHttp2() {
    auto *tls = static_cast<QSslServer *>(server_);
    QSslConfiguration configuration = tls->sslConfiguration();
    configuration.setAllowedNextProtocols({QSslConfiguration::ALPNProtocolHTTP2, "http/1.1"});
    tls->setSslConfiguration(configuration);
}

bool HttpsListener::takeProtocol(QTcpSocket *socket, QByteArray &, QByteArray &protocol) const {
    protocol = static_cast<QSslSocket *>(socket)->sslConfiguration().nextNegotiatedProtocol();
    return true;
}
