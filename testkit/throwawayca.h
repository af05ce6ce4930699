#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QString>

#include <optional>

// A private certificate authority made on the spot, and a server certificate it signed for
// 127.0.0.1 and localhost. Clients trust it through their own TLS configuration, never through
// the system's store. Made with OpenSSL; a Windows build, which has no OpenSSL, has it made by
// the host's TLS front (hosttlsfront.h) and cannot issue a server certificate anew.
class ThrowawayCa {
public:
    // A fresh CA and server certificate, valid from an hour ago for validDays days.
    // Null (with a warning) only if OpenSSL fails.
    static ThrowawayCa generate(int validDays = 30);

    // What save() wrote. If the server certificate has run out (or will within a day), a new one
    // is issued by the same CA so that clients trusting the CA keep working.
    static std::optional<ThrowawayCa> load(const QString &folder, int validDays = 30);

    // load(), or generate() and save() when the folder holds no usable CA.
    static std::optional<ThrowawayCa> loadOrGenerate(const QString &folder, int validDays = 30);

    // Writes PEM files (see the file names below); keys are written with mode 0600 and the folder
    // is created with mode 0700 when missing.
    bool save(const QString &folder) const;

    bool isNull() const { return serverKeyPem_.isEmpty(); }

    QSslCertificate caCertificate() const;
    QSslCertificate serverCertificate() const;
    QSslKey serverKey() const;

    QByteArray caCertificatePem() const { return caCertPem_; }
    QByteArray serverCertificatePem() const { return serverCertPem_; }
    QByteArray serverKeyPem() const { return serverKeyPem_; }

    // Server-side TLS settings: the server certificate and key, no client certificates,
    // HTTP/1.1 offered through ALPN.
    QSslConfiguration serverConfiguration() const;

    static constexpr auto caCertFileName = "ca.pem";
    static constexpr auto caKeyFileName = "ca-key.pem";
    static constexpr auto serverCertFileName = "server.pem";
    static constexpr auto serverKeyFileName = "server-key.pem";

private:
    ThrowawayCa() = default;
    bool issueServerCertificate(int validDays);
    // Whether what load() read makes a usable CA; issues a new server certificate when only
    // that one is unusable.
    bool checkLoaded(int validDays);

    QByteArray caCertPem_;
    QByteArray caKeyPem_;
    QByteArray serverCertPem_;
    QByteArray serverKeyPem_;
};
