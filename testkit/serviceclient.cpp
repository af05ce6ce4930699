/*
 * Sends HTTPS requests to the development service one at a time and waits for each answer in a
 * local event loop, so a test can be written as straight-line code. Both steps of signIn() go
 * through send(), which packs whatever came back, error answers included, into a ServiceAnswer.
 */
#include "serviceclient.h"

#include <QFile>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QSslCertificate>

ServiceClient::ServiceClient(QUrl base, const QString &caFile)
    : base_(std::move(base)), tls_(QSslConfiguration::defaultConfiguration()) {
    tls_.addCaCertificates(QSslCertificate::fromPath(caFile));
}

ServiceAnswer ServiceClient::send(const QByteArray &method, const QByteArray &path,
                                  const QString &password, const QByteArray &token,
                                  const QByteArray &jsonBody) {
    // Joined as encoded bytes, so a %2F in path reaches the service as written instead of turning
    // into a slash.
    QNetworkRequest request(QUrl::fromEncoded(base_.toEncoded() + path, QUrl::StrictMode));
    request.setSslConfiguration(tls_);
    // A null password sends no Authorization header at all, while an empty one still sends the
    // user name with nothing after the colon.
    if (!password.isNull())
        request.setRawHeader("Authorization",
                             "Basic " + (QStringLiteral("quelby:") + password).toUtf8().toBase64());
    if (!token.isEmpty())
        request.setRawHeader("X-Verdan-Token", token);
    if (!jsonBody.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));

    QNetworkReply *reply = network_.sendCustomRequest(request, method, jsonBody);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // The wait runs the event loop that drives the reply. If no headers arrive within 20 seconds,
    // the status attribute is unset and status becomes 0.
    if (!reply->isFinished())
        finished.wait(20000);

    ServiceAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.challenge = reply->rawHeader("WWW-Authenticate");
    answer.contentType = reply->rawHeader("Content-Type");
    answer.body = reply->readAll();
    answer.json = QJsonDocument::fromJson(answer.body).object();
    reply->deleteLater();
    return answer;
}

QByteArray ServiceClient::signIn(const QString &password, const QString &codeFile) {
    if (send("POST", "/api/auth/email", password).status != 200)
        return {};
    // Read after the first request has succeeded, since that request makes the service issue the
    // code.
    QFile file(codeFile);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // A file holding "123456" and a newline gives {"code": "123456"}; the newline would be invalid
    // inside a JSON string.
    const QByteArray body = "{\"code\": \"" + file.readAll().trimmed() + "\"}";
    return send("POST", "/api/auth/code", password, {}, body)
        .json.value(QStringLiteral("token"))
        .toString()
        .toLatin1();
}
