/*
 * Drives ScriptedHttpsServer with real QNetworkAccessManager clients over TLS and compares what
 * the client received with what the server recorded. Server and client share the test's event
 * loop, so waiting goes through finished() or waitForRequests(), which keep that loop running.
 * Tests that depend on how connections are reused or closed make their own manager; the others
 * share nam_. One test covers saving, loading and reissuing the CA, and ends by serving with the
 * result.
 */
#include "scriptedhttpsserver.h"
#include "throwawayca.h"
#include "underwine.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// Platform verification stays on; the throwaway CA is the only addition.
QNetworkRequest requestTrusting(const QUrl &url, const QSslCertificate &ca) {
    QNetworkRequest request(url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    // Trust is set on the request and not on the manager, so requests of one manager can trust
    // different CAs.
    tls.addCaCertificates({ca});
    request.setSslConfiguration(tls);
    return request;
}

// Takes ownership of the reply. The reply is also a child of its manager, so a test with a local
// manager has to declare the manager first: the reply is then destroyed before it and is not
// deleted twice. A timeout only warns and returns the unfinished reply, leaving it to the caller's
// checks to fail.
std::unique_ptr<QNetworkReply> finished(QNetworkReply *reply) {
    std::unique_ptr<QNetworkReply> owned(reply);
    if (!QTest::qWaitFor([&] { return reply->isFinished(); }, 5000))
        qWarning("reply did not finish");
    return owned;
}

} // namespace

// QTest runs the private slots in the order declared here, repeats a test for each row of the
// _data slot of the same name, and calls cleanupTestCase() at the end.
class TestScriptedHttpsServer : public QObject {
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void duplicateAnswerHeadersArrive();
    void unscriptedRequestGetsVisible500();
    void handlerAnswersRedirectChain();
    void sequentialRequestsReuseConnection();
    void delayedAnswerDoesNotBlockOthers();
    void misbehaviours_data();
    void misbehaviours();
    void offeredHttp2IsNegotiated();
    void plainQtSendsLostPostAgain_data();
    void plainQtSendsLostPostAgain();
    void untrustedCaFailsHandshake();
    void caSurvivesSaveAndLoad();
    void cleanupTestCase();

private:
    // Its kept-alive connections can outlast a single test, which is why cleanupTestCase() clears
    // them.
    QNetworkAccessManager nam_;
};

void TestScriptedHttpsServer::roundTrip_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QByteArray>("body");

    // Decoding %2F would turn two path segments into three, so the recorded path has to match byte
    // for byte.
    QTest::newRow("GET, encoded slash kept")
        << QByteArray("GET") << QByteArray("/a%2Fb/c?x=1%20") << QByteArray();
    // The length is 17 bytes of JSON plus the byte 0xff, which is not valid UTF-8: a body handled
    // as text on the way would not come back equal.
    QTest::newRow("POST with body") << QByteArray("POST") << QByteArray("/api/auth/code")
                                    << QByteArray("{\"code\":\"123456\"}\xff", 18);
}

void TestScriptedHttpsServer::roundTrip() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(QByteArray, body);
    ScriptedHttpsServer server;
    // The length 3 is given because the body starts with a NUL byte, at which a plain C string
    // would end. The same three bytes are expected back below.
    server.enqueue(
        {.status = 201, .headers = {{"X-Answer", "yes"}}, .body = QByteArray("\0\1z", 3)});

    QNetworkRequest request = requestTrusting(server.url(path), server.caCertificate());
    request.setRawHeader("X-Verdan-Token", "t0k");
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    auto reply = finished(nam_.sendCustomRequest(request, method, body));

    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
    QCOMPARE(reply->rawHeader("X-Answer"), QByteArray("yes"));
    QCOMPARE(reply->readAll(), QByteArray("\x00\x01z", 3));
    QCOMPARE(server.requests().size(), 1);
    const RecordedRequest recorded = server.requests().first();
    QCOMPARE(recorded.method, method);
    QCOMPARE(recorded.path, path);
    QCOMPARE(recorded.body, body);
    // Looked up in another letter case than it was sent in, here and on the next line, as HTTP
    // field names ignore case.
    QCOMPARE(recorded.header("x-verdan-token"), QByteArray("t0k"));
    QCOMPARE(recorded.header("CONTENT-TYPE"), QByteArray("application/json"));
    QVERIFY(!recorded.hasHeader("Authorization"));
    // The server is new, so its first connection has the number 1 even though nam_ has served
    // other tests.
    QCOMPARE(recorded.connectionId, 1);
}

void TestScriptedHttpsServer::duplicateAnswerHeadersArrive() {
    ScriptedHttpsServer server;
    // Two fields whose names differ only in case. Storing them by name would lose one or change
    // their order, and the joined value below would show it.
    server.enqueue({.status = 401,
                    .headers = {{"WWW-Authenticate", "Basic"}, {"www-authenticate", "Bearer"}}});

    auto reply = finished(nam_.get(requestTrusting(server.url("/"), server.caCertificate())));

    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 401);
    // Qt joins repeated fields of one name.
    QCOMPARE(reply->rawHeader("WWW-Authenticate"), QByteArray("Basic, Bearer"));
}

void TestScriptedHttpsServer::unscriptedRequestGetsVisible500() {
    // Nothing is queued and no handler is set, so the request falls through to the server's
    // built-in answer.
    ScriptedHttpsServer server;
    auto reply = finished(nam_.get(requestTrusting(server.url("/x"), server.caCertificate())));

    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 500);
    QVERIFY(reply->readAll().contains("no scripted answer"));
}

void TestScriptedHttpsServer::handlerAnswersRedirectChain() {
    ScriptedHttpsServer server;
    server.setHandler([](const RecordedRequest &request) {
        // The number after the last slash is the step: "/step/2" gives 2 and is redirected to
        // "/step/3", which gets the final 200.
        const int step = request.path.mid(request.path.lastIndexOf('/') + 1).toInt();
        if (step < 3)
            return ScriptedAnswer::redirect(302, "/step/" + QByteArray::number(step + 1));
        return ScriptedAnswer::json(200, "{}");
    });
    QNetworkRequest request = requestTrusting(server.url("/step/0"), server.caCertificate());
    // Lets Qt follow the redirects itself, as they lead from https to https.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);

    auto reply = finished(nam_.get(request));

    QCOMPARE(reply->error(), QNetworkReply::NoError);
    QCOMPARE(reply->url(), server.url("/step/3"));
    // Steps 0, 1, 2 and 3 each arrive as a request of their own.
    QCOMPARE(server.requests().size(), 4);
}

void TestScriptedHttpsServer::sequentialRequestsReuseConnection() {
    ScriptedHttpsServer server;
    server.enqueue({{.body = "one"}, {.body = "two"}});
    // A fresh manager has no other connections, so the count of 1 below is down to these two
    // requests.
    QNetworkAccessManager nam;

    for (const QByteArray &expected : {QByteArray("one"), QByteArray("two")}) {
        // Each reply is finished before the next request starts. Two requests under way at once
        // could make Qt open a second connection.
        auto reply = finished(nam.get(requestTrusting(server.url("/"), server.caCertificate())));
        QCOMPARE(reply->readAll(), expected);
    }

    const QList<RecordedRequest> requests = server.requests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(requests[1].connectionId, requests[0].connectionId);
    // The client's port is the same too, which confirms the reuse independently of the server's
    // own numbering.
    QCOMPARE(requests[1].peerPort, requests[0].peerPort);
    QCOMPARE(server.connectionCount(), 1);
}

void TestScriptedHttpsServer::delayedAnswerDoesNotBlockOthers() {
    ScriptedHttpsServer server;
    // Delayed far beyond the test; answerDelayedNow() lets it go.
    server.enqueue({{.body = "slow", .delay = 1h}, {.body = "quick"}});
    QNetworkAccessManager otherNam; // a second connection

    std::unique_ptr<QNetworkReply> slow(
        nam_.get(requestTrusting(server.url("/slow"), server.caCertificate())));
    // The slow request must have reached the server before the quick one is sent. Answers are
    // handed out in order of arrival, so the quick request could otherwise take the delayed one.
    QVERIFY(server.waitForRequests(1, 5000));
    auto quick =
        finished(otherNam.get(requestTrusting(server.url("/quick"), server.caCertificate())));

    QCOMPARE(quick->readAll(), QByteArray("quick"));
    // Checked before the delayed answer is let go: the quick answer overtook it, and the slow one
    // was still held back.
    QVERIFY(!slow->isFinished());
    server.answerDelayedNow();
    // release() hands the reply over to finished(), so it keeps a single owner.
    auto slowDone = finished(slow.release());
    QCOMPARE(slowDone->readAll(), QByteArray("slow"));
}

// QTest::addColumn() accepts only types declared as metatypes, and the rows below carry whole
// answers.
Q_DECLARE_METATYPE(ScriptedAnswer)

void TestScriptedHttpsServer::misbehaviours_data() {
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<bool>("dropBeforeRequest");
    QTest::addColumn<QNetworkReply::NetworkError>("error");
    QTest::newRow("cut short") << ScriptedAnswer::cutShort({.body = "12345"}, 50) << false
                               << QNetworkReply::RemoteHostClosedError;
    // The chunk size "a" is hexadecimal and announces 10 bytes, but only the 3 bytes "abc" follow
    // before the close. The client has to report an error and not take them for a complete body.
    QTest::newRow("closed inside a chunk")
        << ScriptedAnswer{.headers = {{"Transfer-Encoding", "chunked"}},
                          .body = "a\r\nabc",
                          .close = true}
        << false << QNetworkReply::RemoteHostClosedError;
    QTest::newRow("request read, no answer")
        << ScriptedAnswer::dropped() << false << QNetworkReply::RemoteHostClosedError;
    // The answer in this row is a filler: the connection closes before a request is read, so none
    // is chosen.
    QTest::newRow("closed before the request")
        << ScriptedAnswer{} << true << QNetworkReply::RemoteHostClosedError;
}

void TestScriptedHttpsServer::misbehaviours() {
    QFETCH(ScriptedAnswer, answer);
    QFETCH(bool, dropBeforeRequest);
    ScriptedHttpsServer server;
    // Every request meets it: Qt sends a GET again after some of these.
    if (dropBeforeRequest)
        server.dropConnectionsBeforeRequest(10);
    else
        server.setHandler([answer](const RecordedRequest &) { return answer; });
    // A manager of its own keeps the broken connections away from the other tests.
    QNetworkAccessManager nam;
    auto reply = finished(nam.get(requestTrusting(server.url("/"), server.caCertificate())));
    QTEST(reply->error(), "error");
    nam.clearConnectionCache();
}

// Qt picks HTTP/2 when the server offers it; the server then refuses what it cannot read.
void TestScriptedHttpsServer::offeredHttp2IsNegotiated() {
    if (runningUnderWine())
        QSKIP("Schannel under Wine 8 offers no ALPN: its ClientHello has no protocol list");
    ScriptedHttpsServer server;
    server.offerHttp2();
    QNetworkAccessManager nam;
    auto reply = finished(nam.get(requestTrusting(server.url("/"), server.caCertificate())));
    // Only the server's view is checked, not the reply's error: what matters is the protocol the
    // client agreed to in the handshake.
    QCOMPARE(server.protocols().first(), QByteArray("h2"));
    // The handshake succeeded, but what an HTTP/2 client sends next is not an HTTP/1.1 request, so
    // nothing is recorded.
    QVERIFY(server.requests().isEmpty());
    nam.clearConnectionCache();
}

void TestScriptedHttpsServer::plainQtSendsLostPostAgain_data() {
    QTest::addColumn<bool>("reused");
    QTest::newRow("fresh connection") << false;
    QTest::newRow("kept-alive connection") << true;
}

// What the client guards against: Qt 6.4 sends a POST again when the connection closes after
// the request and before the answer.
void TestScriptedHttpsServer::plainQtSendsLostPostAgain() {
    QFETCH(bool, reused);
    ScriptedHttpsServer server;
    QNetworkAccessManager nam;
    QNetworkRequest request = requestTrusting(server.url("/post"), server.caCertificate());
    request.setHeader(QNetworkRequest::ContentTypeHeader, "text/plain");
    // The first POST is answered normally and leaves its connection open, so the second one can
    // start on a connection already in use.
    if (reused) {
        server.enqueue(ScriptedAnswer{});
        finished(nam.post(request, QByteArray("first")));
    }
    // Queued after the first exchange is over. The drop meets the second POST, and "again" is left
    // for the copy that Qt sends by itself.
    server.enqueue({ScriptedAnswer::dropped(), ScriptedAnswer{.body = "again"}});

    auto reply = finished(nam.post(request, QByteArray("once")));

    QCOMPARE(reply->readAll(), QByteArray("again"));
    // One dropped request and its repeat make 2; the POST that opened the kept-alive connection
    // makes it 3.
    QCOMPARE(server.requests().size(), reused ? 3 : 2);
    // The repeat carries the full body, so a real service would have acted on the same POST twice.
    QCOMPARE(server.requests().last().body, QByteArray("once"));
    nam.clearConnectionCache();
}

void TestScriptedHttpsServer::untrustedCaFailsHandshake() {
    ScriptedHttpsServer server;
    // A valid CA, but not the one that signed this server's certificate.
    const ThrowawayCa other = ThrowawayCa::generate();

    auto reply = finished(nam_.get(requestTrusting(server.url("/"), other.caCertificate())));

    QCOMPARE(reply->error(), QNetworkReply::SslHandshakeFailedError);
    // The client gives up during the handshake, so no HTTP request, and no header or body with it,
    // reaches the server.
    QVERIFY(server.requests().isEmpty());
}

void TestScriptedHttpsServer::caSurvivesSaveAndLoad() {
#ifdef Q_OS_WIN
    QSKIP("a saved CA serves the development service, which runs on the host; Windows builds "
          "have no OpenSSL to reissue with and no owner-only file modes");
#endif
    QTemporaryDir dir;
    // This folder does not exist yet, so save() has to create it.
    const QString folder = dir.filePath("state");
    const ThrowawayCa original = ThrowawayCa::generate();
    QVERIFY(original.save(folder));
    // On Unix Qt reports the owner's rights a second time as the User flags when the owner runs
    // the test. Comparing for equality also shows that group and others have no rights.
    QCOMPARE(QFile::permissions(folder + "/ca-key.pem"),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    QCOMPARE(QFile::permissions(folder + "/server-key.pem"),
             QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);

    const auto loaded = ThrowawayCa::loadOrGenerate(folder);
    QVERIFY(loaded);
    // Equal PEM text shows that the files were loaded; a newly generated CA would differ.
    QCOMPARE(loaded->caCertificatePem(), original.caCertificatePem());
    QCOMPARE(loaded->serverKeyPem(), original.serverKeyPem());

    // A server certificate the CA did not sign is replaced by one it did.
    QFile foreign(folder + "/server.pem");
    QVERIFY(foreign.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // A well-formed certificate from another CA, so it is the signature that has to give it away,
    // not the format.
    foreign.write(ThrowawayCa::generate().serverCertificatePem());
    foreign.close();
    const auto reissued = ThrowawayCa::loadOrGenerate(folder);
    QVERIFY(reissued);
    // The CA itself must stay the same, or clients that already trust it would reject the server.
    QCOMPARE(reissued->caCertificatePem(), original.caCertificatePem());
    QVERIFY(reissued->serverCertificatePem() != original.serverCertificatePem());

    // The inequality above would also hold for the foreign certificate. A handshake that trusts
    // just the original CA in addition to the defaults shows that the new one is signed by it and
    // fits the server key.
    ScriptedHttpsServer server(*reissued);
    server.enqueue({.body = "ok"});
    auto reply = finished(nam_.get(requestTrusting(server.url("/"), original.caCertificate())));
    QCOMPARE(reply->error(), QNetworkReply::NoError);
}

void TestScriptedHttpsServer::cleanupTestCase() {
    // Qt closes kept-alive TLS connections on its HTTP thread; let that finish before exit so the
    // leak checker sees no half-freed sockets.
    nam_.clearConnectionCache();
    QTest::qWait(20);
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestScriptedHttpsServer)
#include "tst_scriptedhttpsserver.moc"
