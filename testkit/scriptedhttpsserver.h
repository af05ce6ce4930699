#pragma once

#include "recordedrequest.h"
#include "scriptedanswer.h"
#include "throwawayca.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QQueue>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class HttpsListener;

// An HTTPS server on 127.0.0.1 (random port) for tests, running on the test's event loop. It
// records every request and answers from a script: first the queued answers in order, then the
// handler if one is set, otherwise 500 "no scripted answer" so that a test fails visibly.
// Connections stay open between requests until the client closes them or an answer says close.
class ScriptedHttpsServer : public QObject {
    Q_OBJECT

public:
    using Handler = std::function<ScriptedAnswer(const RecordedRequest &)>;

    // Listens at once, with a fresh throwaway CA or the given one.
    explicit ScriptedHttpsServer(QObject *parent = nullptr);
    explicit ScriptedHttpsServer(ThrowawayCa ca, QObject *parent = nullptr);
    ~ScriptedHttpsServer() override;

    bool isListening() const;
    quint16 port() const;
    QUrl baseUrl() const;                           // https://127.0.0.1:PORT
    QUrl url(const QByteArray &pathAndQuery) const; // taken as already percent-encoded
    QSslCertificate caCertificate() const { return ca_.caCertificate(); }
    const ThrowawayCa &ca() const { return ca_; }

    void enqueue(ScriptedAnswer answer);
    void enqueue(const QList<ScriptedAnswer> &answers);
    void setHandler(Handler handler);
    // Offer HTTP/2 before HTTP/1.1 in the TLS handshake (ALPN), as production front ends do. The
    // server itself speaks HTTP/1.1 only: this shows which protocol a client picks.
    void offerHttp2();
    qsizetype unusedAnswers() const { return script_.size(); }

    QList<RecordedRequest> requests() const { return requests_; }
    void clearRequests() { requests_.clear(); }
    int connectionCount() const { return connectionCount_; } // TLS connections accepted
    // What each accepted connection negotiated by ALPN, in order; empty when nothing was.
    QList<QByteArray> protocols() const { return protocols_; }
    bool waitForRequests(int count, int timeoutMs = 5000);
    // Closes the next `count` connections as soon as their TLS handshake is done, before any
    // request is read.
    void dropConnectionsBeforeRequest(int count) { dropBeforeRequest_ = count; }
    void closeConnections();
    // Sends every answer that waits out its delay now, so a test need not race the clock.
    void answerDelayedNow();

signals:
    // Emitted before the answer is chosen, so a slot may still enqueue it.
    void requestReceived(const RecordedRequest &request);

private:
    struct Connection;
    void acceptConnections();
    bool learnProtocol(const std::shared_ptr<Connection> &connection);
    void serve(const std::shared_ptr<Connection> &connection);
    void send(const std::shared_ptr<Connection> &connection, const ScriptedAnswer &answer);
    ScriptedAnswer nextAnswer(const RecordedRequest &request);

    ThrowawayCa ca_;
    HttpsListener *listener_;
    QQueue<ScriptedAnswer> script_;
    Handler handler_;
    QList<RecordedRequest> requests_;
    int connectionCount_ = 0;
    int dropBeforeRequest_ = 0;
    QList<QByteArray> protocols_;
    QList<QPointer<QTimer>> delayed_;
};
