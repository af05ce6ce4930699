#pragma once

#include <QByteArray>
#include <QString>
#include <QTcpSocket>

#include <optional>

// The host process that gives the Windows tests' servers their TLS (tests/windows/tlsfront):
// Qt's Schannel backend cannot serve TLS under Wine. The test runner names it in the
// environment variable VERDAN_TLS_FRONT ("127.0.0.1:PORT"). Blocking calls: tests only.
class HostTlsFront {
public:
    // Opens a control connection; fronts asked for on it last as long as it does.
    bool connect();
    bool isConnected() const { return socket_.state() == QAbstractSocket::ConnectedState; }
    // One request line; the answer's text after "ok", or none (with a warning).
    std::optional<QByteArray> ask(const QByteArray &request);

    // A fresh CA made by the host, valid for `validDays`: the folder, as this program names it,
    // that holds its files.
    static std::optional<QString> newCaFolder(int validDays);
    // The host's name for a folder of this program (Wine shows the host's root as Z:).
    static QByteArray hostPath(const QString &folder);

private:
    QTcpSocket socket_;
};
