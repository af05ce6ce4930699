#pragma once

#include "throwawayca.h"

#include <QByteArray>
#include <QObject>
#include <QTcpServer>

#include <memory>

class QTcpSocket;

// Where the scripted server's connections arrive, already through TLS: accepted by a QSslServer
// in this process, or under Windows, where Schannel cannot serve TLS in Wine, in plain TCP from
// the host's TLS front (hosttlsfront.h), each after a line that says what the handshake chose.
class HttpsListener : public QObject {
    Q_OBJECT

public:
    // Listens at once on 127.0.0.1, on a free port.
    HttpsListener(const ThrowawayCa &ca, QObject *parent = nullptr);
    ~HttpsListener() override;

    QTcpServer *server() const { return server_; }
    bool isListening() const;
    QString errorString() const;
    quint16 port() const; // where clients connect with TLS
    // HTTP/2 before HTTP/1.1 in what the handshake offers (ALPN).
    void offerHttp2();

    // What the connection's handshake chose by ALPN, once known: takes any line that tells it
    // from the front of `received`. False while that line is still incomplete.
    bool takeProtocol(QTcpSocket *socket, QByteArray &received, QByteArray &protocol) const;

private:
    struct Front;
    QTcpServer *server_;
    std::unique_ptr<Front> front_;
};
