#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

// What came back for one request.
struct ServiceAnswer {
    int status = 0;       // 0: no HTTP answer at all
    QByteArray challenge; // WWW-Authenticate
    QByteArray contentType;
    QByteArray body;
    QJsonObject json; // empty unless the body is a JSON object

    QString error() const { return json.value(QStringLiteral("error")).toString(); }
};

// Talks to the development service over HTTPS, trusting only the CA it was given.
class ServiceClient {
public:
    ServiceClient(QUrl base, const QString &caFile);

    // path is appended to the base address as written (percent-encoding included).
    ServiceAnswer send(const QByteArray &method, const QByteArray &path, const QString &password,
                       const QByteArray &token = {}, const QByteArray &jsonBody = {});

    // E-mails a code, reads it from the code file and signs in with it; empty on failure.
    QByteArray signIn(const QString &password, const QString &codeFile);

private:
    QUrl base_;
    QSslConfiguration tls_;
    QNetworkAccessManager network_;
};
