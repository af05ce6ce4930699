/*
 * Talks to the host's TLS helper over one TCP connection, in lines: a request goes out, and one
 * line starting with "ok" comes back. connect must succeed before ask is used, and both block the
 * calling thread. newCaFolder opens a connection of its own for a single request.
 */
#include "hosttlsfront.h"

#include <QDir>
#include <QHostAddress>

namespace {

constexpr int answerTimeoutMs = 30000; // making a CA runs openssl four times

} // namespace

bool HostTlsFront::connect() {
    const QString address = qEnvironmentVariable("VERDAN_TLS_FRONT");
    const qsizetype colon = address.lastIndexOf(QLatin1Char(':'));
    if (colon < 0) {
        qWarning("HostTlsFront: VERDAN_TLS_FRONT is not set; run the test through wine-run");
        return false;
    }
    socket_.connectToHost(QHostAddress(address.left(colon)), address.mid(colon + 1).toUShort());
    if (!socket_.waitForConnected(answerTimeoutMs)) {
        qWarning("HostTlsFront: cannot reach %s: %s", qPrintable(address),
                 qPrintable(socket_.errorString()));
        return false;
    }
    return true;
}

std::optional<QByteArray> HostTlsFront::ask(const QByteArray &request) {
    socket_.write(request + '\n');
    // An answer may arrive in pieces, so this loops until a whole line is there. The timeout
    // starts afresh with each piece.
    while (!socket_.canReadLine()) {
        if (!socket_.waitForReadyRead(answerTimeoutMs)) {
            qWarning("HostTlsFront: no answer to %s", request.constData());
            return std::nullopt;
        }
    }
    const QByteArray answer = socket_.readLine().trimmed();
    if (answer != "ok" && !answer.startsWith("ok ")) {
        qWarning("HostTlsFront: %s: %s", request.constData(), answer.constData());
        return std::nullopt;
    }
    // Skips "ok" and the space: "ok /tmp/ca" gives "/tmp/ca". A bare "ok" gives an empty value,
    // which still counts as success, unlike nullopt.
    return answer.mid(3);
}

std::optional<QString> HostTlsFront::newCaFolder(int validDays) {
    HostTlsFront front;
    if (!front.connect())
        return std::nullopt;
    const std::optional<QByteArray> folder = front.ask("ca " + QByteArray::number(validDays));
    if (!folder)
        return std::nullopt;
    return QStringLiteral("Z:") + QString::fromUtf8(*folder);
}

// Turns "Z:\tmp\ca" into "/tmp/ca": separators first, then the drive.
QByteArray HostTlsFront::hostPath(const QString &folder) {
    QString path = QDir::fromNativeSeparators(QDir(folder).absolutePath());
    if (path.startsWith(QLatin1String("Z:"), Qt::CaseInsensitive))
        path = path.mid(2);
    return path.toUtf8();
}
