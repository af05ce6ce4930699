/*
 * Keeps a throwaway CA and its server certificate as four PEM files in a folder and turns them
 * into the Qt objects a TLS server needs. loadOrGenerate() ties the steps together: it tries
 * load(), saves again if the server certificate was replaced, and otherwise generates and saves a
 * new set. The PEM bytes are the state held; certificates and keys are parsed from them on each
 * call.
 */
#include "throwawayca.h"

#include <QDir>
#include <QFile>
#include <QSslSocket>

namespace {

bool writeFile(const QString &path, const QByteArray &data, bool secret) {
    const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    const QFileDevice::Permissions readable =
        ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QFileDevice::Permissions permissions = secret ? ownerOnly : readable;
    QFile file(path);
    // Restrict an existing key file before it receives new contents.
    if (file.exists() && !file.setPermissions(permissions))
        return false;
    // These permissions apply when open() creates the file, so a new key file starts out
    // restricted; an existing one was changed above.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate, permissions))
        return false;
    // write() may just fill a buffer, so flush() is needed for a full disk to show up as a failure
    // here.
    const bool written = file.write(data) == data.size() && file.flush();
    file.close();
    return written && file.error() == QFileDevice::NoError;
}

// A missing or unreadable file gives the same empty result as an empty one; load() leaves the
// verdict to checkLoaded().
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

std::optional<ThrowawayCa> ThrowawayCa::load(const QString &folder, int validDays) {
    const QDir dir(folder);
    ThrowawayCa ca;
    ca.caCertPem_ = readFile(dir.filePath(caCertFileName));
    ca.caKeyPem_ = readFile(dir.filePath(caKeyFileName));
    ca.serverCertPem_ = readFile(dir.filePath(serverCertFileName));
    ca.serverKeyPem_ = readFile(dir.filePath(serverKeyFileName));
    if (!ca.checkLoaded(validDays))
        return std::nullopt;
    return ca;
}

std::optional<ThrowawayCa> ThrowawayCa::loadOrGenerate(const QString &folder, int validDays) {
    // An empty result covers missing files as well as rejected ones. Both lead to a new CA below,
    // which clients trusting the old one do not know.
    if (auto loaded = load(folder, validDays)) {
        // A reissued server certificate is kept for the next start.
        if (loaded->serverCertPem_ != readFile(QDir(folder).filePath(serverCertFileName)) &&
            !loaded->save(folder))
            return std::nullopt;
        return loaded;
    }
    ThrowawayCa fresh = generate(validDays);
    // An empty server certificate means that generating failed; checking it before save() keeps
    // the existing files from being overwritten with nothing.
    if (fresh.serverCertPem_.isEmpty() || !fresh.save(folder))
        return std::nullopt;
    return fresh;
}

bool ThrowawayCa::save(const QString &folder) const {
    QDir dir(folder);
    if (!dir.exists()) {
        if (!QDir().mkpath(folder))
            return false;
        // Applies to a folder created here; one that already existed keeps its permissions.
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner);
    }
    // Stops at the first failure, so after false some files may be new and the rest as before.
    return writeFile(dir.filePath(caKeyFileName), caKeyPem_, true) &&
           writeFile(dir.filePath(serverKeyFileName), serverKeyPem_, true) &&
           writeFile(dir.filePath(caCertFileName), caCertPem_, false) &&
           writeFile(dir.filePath(serverCertFileName), serverCertPem_, false);
}

QSslCertificate ThrowawayCa::caCertificate() const {
    return QSslCertificate(caCertPem_, QSsl::Pem);
}

QSslCertificate ThrowawayCa::serverCertificate() const {
    return QSslCertificate(serverCertPem_, QSsl::Pem);
}

QSslKey ThrowawayCa::serverKey() const {
    // The algorithm has to match the key in the PEM text; for another kind, QSslKey would be null.
    return QSslKey(serverKeyPem_, QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
}

QSslConfiguration ThrowawayCa::serverConfiguration() const {
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(serverCertificate());
    config.setPrivateKey(serverKey());
    // The server asks clients for no certificate; checking the server's certificate is the
    // client's part.
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    // HTTP/1.1 is the one protocol offered by ALPN here.
    config.setAllowedNextProtocols({QSslConfiguration::NextProtocolHttp1_1});
    return config;
}
