// The request side of the client against a real local HTTPS server.
#include "apifixture.h"
#include "blockingwait.h"

#include <QTest>

using Headers = QList<QPair<QByteArray, QByteArray>>;
// Makes the type known to Qt's meta-object system, through which the data tables carry whole
// answers as a column.
Q_DECLARE_METATYPE(ScriptedAnswer)

namespace {
// Expected wherever no usable answer came: connection lost, time limit reached, redirect refused,
// or a body that does not hold what the call needs. A complete answer with an error status mostly
// gives its own text or "App Verdan answered N." instead.
const QString connectionMessage = QStringLiteral("Can't reach App Verdan. Check your connection.");

// Runs a call and hands back the exception it raised, or none.
std::optional<VerdanException> failureOf(QCoro::Task<> task) {
    // Only VerdanException becomes a result. An exception of another type passes on and fails the
    // test, so a test can't mistake it for the failure it expects. The exception is returned as a
    // copy, which outlives the task.
    try {
        blockingWait(std::move(task));
    } catch (const VerdanException &e) {
        return e;
    }
    return std::nullopt;
}
} // namespace

// Each test builds its own server and client, so queued answers, recorded requests and kept-alive
// connections don't leak from one test or row into the next. The pattern is to queue the scripted
// answers first, then make the calls, then look at what the server recorded. A slot ending in
// _data fills the table for the slot it is named after.
class TestVerdanApi : public QObject {
    Q_OBJECT
private slots:
    void authenticationHeaders_data();
    void authenticationHeaders();
    void signInSendsCodeWithoutSpaces();
    void signInStoresToken();
    void answers_data();
    void answers();
    void emptySuccessAnswers_data();
    void emptySuccessAnswers();
    void signInAnswerWithoutStringToken();
    void tokenWriteFailureKeepsToken();
    void redeployEncodesSlug_data();
    void redeployEncodesSlug();
    void dotSlugsAreNotSent_data();
    void dotSlugsAreNotSent();
    void postRedirects_data();
    void postRedirects();
    void redirectToOtherOriginDropsCredentials();
    void redirectToHttpIsRefused();
    void timeLimit();
    void lateSignInAnswerStillStoresToken();
    void connectionsAreReused();
    void failureLeavesOtherRequestsRunning();
    void untrustedCertificateIsRefused();
    void overviewAnswers_data();
    void overviewAnswers();
    void getRedirects_data();
    void getRedirects();
    void brokenAnswers_data();
    void brokenAnswers();
    void lostRequestsAreNotSentAgain_data();
    void lostRequestsAreNotSentAgain();
    void staleConnectionGetIsSentAgainOnce_data();
    void staleConnectionGetIsSentAgainOnce();
    void http2IsNotNegotiated();
    void hostileNesting_data();
    void hostileNesting();
};

void TestVerdanApi::authenticationHeaders_data() {
    QTest::addColumn<QString>("username");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("token");
    QTest::addColumn<QByteArray>("authorization");

    // The null QString means that no token is stored; the test asks isNull(), not isEmpty().
    QTest::newRow("no token") << "quelby"
                              << "secret" << QString()
                              << QByteArray("Basic " + QByteArray("quelby:secret").toBase64());
    // The Base64 text is that of the seven bytes "quelby:". User name and password are joined by a
    // colon, which has to stay even with nothing after it.
    QTest::newRow("empty password keeps the colon")
        << "quelby"
        << "" << QString() << QByteArray("Basic cXVlbGJ5Og==");
    QTest::newRow("token and non-ASCII password as UTF-8")
        << "ops" << QString::fromUtf8("p\xc3\xa4ss") << "tok-1"
        << QByteArray("Basic " + QByteArray("ops:p\xc3\xa4ss").toBase64());
}

void TestVerdanApi::authenticationHeaders() {
    QFETCH(QString, username);
    QFETCH(QString, password);
    QFETCH(QString, token);
    QFETCH(QByteArray, authorization);

    ApiFixture f;
    // The token can only get in through the store, so it has to be there before load().
    // savePassword() then replaces the user name and password and leaves the token as it was
    // loaded.
    if (!token.isNull())
        f.store->entries.insert("token", token);
    blockingWait(f.api->load());
    blockingWait(f.api->savePassword(username, password));
    f.server.enqueue(ScriptedAnswer{.status = 200});
    QVERIFY(!failureOf(f.api->emailMeACode()));

    QCOMPARE(f.server.requests().size(), 1);
    const auto request = f.server.requests().first();
    QCOMPARE(request.method, QByteArray("POST"));
    QCOMPARE(request.path, QByteArray("/api/auth/email"));
    QCOMPARE(request.header("Authorization"), authorization);
    QCOMPARE(request.hasHeader("X-Verdan-Token"), !token.isNull());
    if (!token.isNull())
        QCOMPARE(request.header("X-Verdan-Token"), token.toUtf8());
    // A bodiless request: nothing in the body, a length of 0, no content type.
    QVERIFY(request.body.isEmpty());
    // Comparing the whole list of values also catches a header that is sent twice, which a look at
    // a single value would not show.
    QCOMPARE(request.headerValues("Content-Length"), QList<QByteArray>{"0"});
    QVERIFY(!request.hasHeader("Content-Type"));
    QVERIFY(!request.hasHeader("Transfer-Encoding"));
}

void TestVerdanApi::signInSendsCodeWithoutSpaces() {
    ApiFixture f;
    // Unlike emailMeACode(), signing in needs a document with a token in its answer, so a bare 200
    // would fail here.
    f.server.enqueue(ScriptedAnswer::json(200, R"({"token":"t-1"})"));
    QVERIFY(!failureOf(f.api->signInWithCode(QStringLiteral(" 123 456\t"))));

    const auto request = f.server.requests().first();
    QCOMPARE(request.path, QByteArray("/api/auth/code"));
    // Only the space characters go: the leading one and the one in the middle are dropped, while
    // the tab at the end stays and is written as the JSON escape \t.
    QCOMPARE(request.body, QByteArray("{\"code\":\"123456\\t\"}"));
    QCOMPARE(request.headerValues("Content-Type"), QList<QByteArray>{"application/json"});
    QCOMPARE(request.header("Content-Length"), QByteArray::number(request.body.size()));
}

void TestVerdanApi::signInStoresToken() {
    ApiFixture f;
    // signedIn() also asks for a password, so without this line the token alone would leave it
    // false.
    blockingWait(f.api->savePassword("quelby", "pw"));
    // The unknown member "extra" must not get in the way of reading the token.
    f.server.enqueue(ScriptedAnswer::json(200, R"({"token":"t-2","extra":1})"));
    QVERIFY(!failureOf(f.api->signInWithCode("123456")));
    QCOMPARE(f.api->token(), std::optional<QString>("t-2"));
    QCOMPARE(f.store->entries.value("token"), QStringLiteral("t-2"));
    QVERIFY(f.api->signedIn());

    // The next request carries the token.
    f.server.enqueue(ScriptedAnswer{.status = 204});
    QVERIFY(!failureOf(f.api->redeploy("app")));
    QCOMPARE(f.server.requests().last().header("X-Verdan-Token"), QByteArray("t-2"));
}

// The rows fix the order in which an error answer is judged. A 401 whose first challenge is Basic
// means the password is wrong, whatever the body says. Any other 401 means the token was rejected.
// The message is then the "error" text of the body if there is one, and otherwise names the
// status.
void TestVerdanApi::answers_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<Headers>("headers");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("tokenRejected");
    QTest::addColumn<bool>("wrongPassword");

    const QString wrong = QStringLiteral("Wrong App Verdan username or password.");
    const Headers json{{"Content-Type", "application/json"}};

    QTest::newRow("401 with a Basic challenge, body ignored")
        << 401 << Headers{{"WWW-Authenticate", "Basic realm=\"verdan\""}, json.first()}
        << QByteArray(R"({"error":"ignored"})") << wrong << false << true;
    QTest::newRow("401 with a basic challenge in other case, name case-blind")
        << 401 << Headers{{"www-AUTHENTICATE", "bAsIc"}} << QByteArray() << wrong << false << true;
    // This row and the next send the same two challenges in opposite order and expect opposite
    // flags: only the first challenge decides.
    QTest::newRow("401, Basic first of two challenges")
        << 401 << Headers{{"WWW-Authenticate", "Basic realm=a"}, {"WWW-Authenticate", "Bearer"}}
        << QByteArray() << wrong << false << true;
    QTest::newRow("401, Basic second of two challenges")
        << 401 << Headers{{"WWW-Authenticate", "Bearer"}, {"WWW-Authenticate", "Basic realm=a"}}
        << QByteArray() << QStringLiteral("App Verdan answered 401.") << true << false;
    QTest::newRow("401 with another scheme and an error text")
        << 401 << Headers{{"WWW-Authenticate", "Bearer"}, json.first()}
        << QByteArray(R"({"error":"Token expired"})") << QStringLiteral("Token expired") << true
        << false;
    QTest::newRow("401 without challenge, empty body")
        << 401 << Headers{} << QByteArray() << QStringLiteral("App Verdan answered 401.") << true
        << false;
    QTest::newRow("502 with an HTML page")
        << 502 << Headers{{"Content-Type", "text/html"}} << QByteArray("<html>Bad gateway</html>")
        << QStringLiteral("App Verdan answered 502.") << false << false;
    QTest::newRow("404 with an error text")
        << 404 << json << QByteArray(R"({"error":"Unknown app"})") << QStringLiteral("Unknown app")
        << false << false;
    // An empty string still counts as an error text, so the message stays empty and the status is
    // not put in its place.
    QTest::newRow("empty error text is still the message")
        << 409 << json << QByteArray(R"({"error":""})") << QString("") << false << false;
    // A number where a text belongs makes the document invalid, hence the connection message. A
    // null, in the next row, is treated like a missing member and leads to the status message.
    QTest::newRow("500 with a numeric error")
        << 500 << json << QByteArray(R"({"error":42})") << connectionMessage << false << false;
    QTest::newRow("500 with a null error")
        << 500 << json << QByteArray(R"({"error":null})")
        << QStringLiteral("App Verdan answered 500.") << false << false;
    // This is valid JSON, but its top level is not an object, so there is no error text to look up
    // and the status is named.
    QTest::newRow("400 with an array")
        << 400 << json << QByteArray(R"(["error"])") << QStringLiteral("App Verdan answered 400.")
        << false << false;
    QTest::newRow("json without charset is UTF-8")
        << 409 << json << QByteArray("{\"error\":\"R\xc3\xa9ponse\"}")
        << QString::fromUtf8("R\xc3\xa9ponse") << false << false;
    // Without a charset the media type decides. The bytes C3 A9, one letter in the row above, are
    // read one at a time here and give two characters.
    QTest::newRow("text/plain without charset is ISO-8859-1")
        << 409 << Headers{{"Content-Type", "text/plain"}}
        << QByteArray("{\"error\":\"R\xc3\xa9ponse\"}")
        << QString::fromUtf8("R\xc3\x83\xc2\xa9ponse") << false << false;
    // E9 would begin a sequence of three bytes, but the "p" after it can't continue one. The body
    // then counts as absent, and the message falls back to the status.
    QTest::newRow("malformed UTF-8 gives no document")
        << 409 << json << QByteArray("{\"error\":\"R\xe9ponse\"}")
        << QStringLiteral("App Verdan answered 409.") << false << false;
    QTest::newRow("byte above 127 under US-ASCII gives no document")
        << 409 << Headers{{"Content-Type", "application/json; charset=us-ascii"}}
        << QByteArray("{\"error\":\"R\xc3\xa9ponse\"}")
        << QStringLiteral("App Verdan answered 409.") << false << false;
    QTest::newRow("unparsable content type gives no document")
        << 409 << Headers{{"Content-Type", "json"}} << QByteArray(R"({"error":"x"})")
        << QStringLiteral("App Verdan answered 409.") << false << false;
}

void TestVerdanApi::answers() {
    QFETCH(int, status);
    QFETCH(Headers, headers);
    QFETCH(QByteArray, body);

    ApiFixture f;
    f.server.enqueue(ScriptedAnswer{.status = status, .headers = headers, .body = body});
    // The call without arguments stands in for the others here; overviewAnswers checks a 401 on a
    // GET as well.
    const auto failure = failureOf(f.api->emailMeACode());
    QVERIFY(failure);
    QTEST(failure->message, "message");
    QTEST(failure->tokenRejected, "tokenRejected");
    QTEST(failure->wrongPassword, "wrongPassword");
}

// Both statuses must behave alike: what counts is that the body is empty, not which success status
// came.
void TestVerdanApi::emptySuccessAnswers_data() {
    QTest::addColumn<int>("status");
    QTest::newRow("200") << 200;
    QTest::newRow("204") << 204;
}

void TestVerdanApi::emptySuccessAnswers() {
    QFETCH(int, status);
    ApiFixture f;
    // One answer for each of the three calls below, used in the order in which they are queued.
    f.server.enqueue(
        QList<ScriptedAnswer>{{.status = status}, {.status = status}, {.status = status}});
    QVERIFY(!failureOf(f.api->emailMeACode()));
    QVERIFY(!failureOf(f.api->redeploy("app")));
    // The first two calls need nothing from the body. This one needs a token, so the same empty
    // success is a failure for it, without either flag set.
    const auto failure = failureOf(f.api->signInWithCode("123456"));
    QVERIFY(failure);
    QCOMPARE(failure->message, connectionMessage);
    QVERIFY(!failure->tokenRejected && !failure->wrongPassword);
}

// A numeric token is not converted to text. The answer as a whole is refused, and the token from
// before stays in use.
void TestVerdanApi::signInAnswerWithoutStringToken() {
    ApiFixture f;
    f.store->entries.insert("token", "old");
    blockingWait(f.api->load());
    f.server.enqueue(ScriptedAnswer::json(200, R"({"token":123})"));
    const auto failure = failureOf(f.api->signInWithCode("123456"));
    QVERIFY(failure);
    QCOMPARE(failure->message, connectionMessage);
    QCOMPARE(f.api->token(), std::optional<QString>("old"));
}

// The service has accepted the code, so the new token is kept for this run even though it could
// not be stored. The caller still learns of the failure.
void TestVerdanApi::tokenWriteFailureKeepsToken() {
    ApiFixture f;
    f.store->failWrites = true;
    f.server.enqueue(ScriptedAnswer::json(200, R"({"token":"t-3"})"));
    const auto failure = failureOf(f.api->signInWithCode("123456"));
    QVERIFY(failure);
    QCOMPARE(failure->message, connectionMessage);
    QCOMPARE(f.api->token(), std::optional<QString>("t-3"));
}

// The slug has to stay a single path segment. Unencoded, "a/b" would be two segments, and "?" and
// "#" would begin the query and the fragment. Characters outside ASCII are encoded byte by byte
// from UTF-8, so one letter becomes %C3%BC.
void TestVerdanApi::redeployEncodesSlug_data() {
    QTest::addColumn<QString>("slug");
    QTest::addColumn<QByteArray>("path");
    QTest::newRow("unreserved characters unchanged")
        << "My-app.v2_x~1" << QByteArray("/api/redeploy/My-app.v2_x~1");
    QTest::newRow("slash, space, query and non-ASCII encoded")
        << QString::fromUtf8("a/b c?d#\xc3\xbc")
        << QByteArray("/api/redeploy/a%2Fb%20c%3Fd%23%C3%BC");
    // Only one or two dots have a special meaning in a path; those are refused in
    // dotSlugsAreNotSent.
    QTest::newRow("three dots are a name") << "..." << QByteArray("/api/redeploy/...");
}

void TestVerdanApi::redeployEncodesSlug() {
    QFETCH(QString, slug);
    ApiFixture f;
    f.server.enqueue(ScriptedAnswer{.status = 202});
    QVERIFY(!failureOf(f.api->redeploy(slug)));
    QTEST(f.server.requests().first().path, "path");
    QCOMPARE(f.server.requests().first().method, QByteArray("POST"));
    QCOMPARE(f.server.requests().first().headerValues("Content-Length"), QList<QByteArray>{"0"});
}

void TestVerdanApi::dotSlugsAreNotSent_data() {
    QTest::addColumn<QString>("slug");
    QTest::newRow("dot") << ".";
    QTest::newRow("dot dot") << "..";
}

// The URL layer would resolve them and post to "/api/redeploy/" or "/api/" instead.
void TestVerdanApi::dotSlugsAreNotSent() {
    QFETCH(QString, slug);
    ApiFixture f;
    // The answer is queued although no request may come: if the slug were sent after all, the call
    // would succeed and the test would notice.
    f.server.enqueue(ScriptedAnswer{.status = 202});
    const auto failure = failureOf(f.api->redeploy(slug));
    QVERIFY(failure);
    QCOMPARE(failure->message, connectionMessage);
    QVERIFY(f.server.requests().isEmpty());
}

// 303 asks for the result to be fetched with a GET, which does not repeat the action. With 307 and
// 308 following would mean sending the POST a second time, to another place.
void TestVerdanApi::postRedirects_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("followed");
    QTest::newRow("302 is not followed") << 302 << false;
    QTest::newRow("307 is not followed") << 307 << false;
    QTest::newRow("308 is not followed") << 308 << false;
    QTest::newRow("303 is followed as a GET") << 303 << true;
}

void TestVerdanApi::postRedirects() {
    QFETCH(int, status);
    QFETCH(bool, followed);
    ApiFixture f;
    f.server.enqueue(ScriptedAnswer::redirect(status, "/elsewhere"));
    // Queued in every row, but used only if the redirect is followed.
    f.server.enqueue(ScriptedAnswer{.status = 200});
    const auto failure = failureOf(f.api->redeploy("app"));
    if (followed) {
        QVERIFY(!failure);
        QCOMPARE(f.server.requests().size(), 2);
        const auto second = f.server.requests().at(1);
        QCOMPARE(second.method, QByteArray("GET"));
        QCOMPARE(second.path, QByteArray("/elsewhere"));
        QVERIFY(second.body.isEmpty());
        // The target has the same origin, so the credentials go along;
        // redirectToOtherOriginDropsCredentials shows the other case.
        QVERIFY(second.hasHeader("Authorization"));
    } else {
        QVERIFY(failure);
        // A redirect that isn't followed is reported like an error status, for example "App Verdan
        // answered 302.", and the second answer stays unused.
        QCOMPARE(failure->message, QStringLiteral("App Verdan answered %1.").arg(status));
        QCOMPARE(f.server.requests().size(), 1);
    }
}

// Both servers are up at the same time on different ports, which makes them different origins even
// on one machine.
void TestVerdanApi::redirectToOtherOriginDropsCredentials() {
    ApiFixture f;
    // The second server takes over the certificate authority of the first. Otherwise the client
    // would refuse the connection and the redirect would never arrive there.
    ScriptedHttpsServer other(f.server.ca());
    other.enqueue(ScriptedAnswer{.status = 200});
    // With a token stored, both kinds of credentials would be sent to the client's own service, so
    // that their absence at the other one means something.
    f.store->entries.insert("token", "t");
    blockingWait(f.api->load());
    f.server.enqueue(ScriptedAnswer::redirect(303, other.url("/landing").toEncoded()));
    QVERIFY(!failureOf(f.api->emailMeACode()));
    QCOMPARE(other.requests().size(), 1);
    QVERIFY(!other.requests().first().hasHeader("Authorization"));
    QVERIFY(!other.requests().first().hasHeader("X-Verdan-Token"));
}

void TestVerdanApi::redirectToHttpIsRefused() {
    ApiFixture f;
    // 303 is the status that a POST does follow, so the plain HTTP target is what sets this
    // redirect apart from the ones that succeed.
    f.server.enqueue(ScriptedAnswer::redirect(303, "http://127.0.0.1:1/plain"));
    const auto failure = failureOf(f.api->emailMeACode());
    QVERIFY(failure);
    QCOMPARE(failure->message, connectionMessage);
}

void TestVerdanApi::timeLimit() {
    using namespace std::chrono_literals;
    // Long enough for the request to arrive first, also through Wine's TLS on a busy machine
    // (300 ms was not, once in a whole run); the answer waits far longer than the test runs:
    // only the limit can end the call.
    ApiFixture f(2s);
    f.server.enqueue(ScriptedAnswer{.status = 200, .delay = 1h});
    const auto failure = failureOf(f.api->emailMeACode());
    QVERIFY(failure);
    QCOMPARE(failure->message, connectionMessage);
    // The request did arrive, and running into the limit did not send it again.
    QCOMPARE(f.server.requests().size(), 1);
}

void TestVerdanApi::lateSignInAnswerStillStoresToken() {
    using namespace std::chrono_literals;
    // The limit ends the call after 200 ms while the answer takes 800 ms. The caller has its
    // failure long before the token comes, and the request must go on without it.
    ApiFixture f(200ms);
    auto answer = ScriptedAnswer::json(200, R"({"token":"late"})");
    answer.delay = 800ms;
    f.server.enqueue(answer);
    const auto failure = failureOf(f.api->signInWithCode("123456"));
    QVERIFY(failure);
    QCOMPARE(failure->message, connectionMessage);
    // At this moment the answer is still under way. The check depends on the gap between 200 ms
    // and 800 ms.
    QVERIFY(!f.api->token());
    // Nothing waits for the late answer any more, so the macro runs the event loop until the store
    // has the token, for five seconds at most. The store is checked first, then the client's own
    // copy.
    QTRY_COMPARE_WITH_TIMEOUT(f.store->entries.value("token"), QStringLiteral("late"), 5000);
    QCOMPARE(f.api->token(), std::optional<QString>("late"));
}

namespace {
// An overview fetch as a call without a result, for failureOf.
QCoro::Task<> overview(VerdanApi &api) {
    // The result is dropped; only an exception matters to the callers. The client is held by
    // reference and has to outlive the task.
    co_await api.overview();
}
} // namespace

// GETs share one kept-alive connection; each POST goes on a connection of its own, closed
// after its answer, and leaves the GETs' connection alone.
void TestVerdanApi::connectionsAreReused() {
    ApiFixture f;
    // A document with no apps and no samples, which is enough for an overview to succeed.
    const auto listing = ScriptedAnswer::json(200, R"({"apps":[],"server":{"samples":[]}})");
    // The order matches the calls below: GET, POST, GET, POST, GET. The GETs therefore end up at
    // positions 0, 2 and 4 of the recorded requests and the POSTs at 1 and 3.
    f.server.enqueue(QList<ScriptedAnswer>{listing, {.status = 200}, listing, {.status = 200},
                                           listing});
    QVERIFY(!failureOf(overview(*f.api)));
    QVERIFY(!failureOf(f.api->redeploy("a")));
    QVERIFY(!failureOf(overview(*f.api)));
    QVERIFY(!failureOf(f.api->emailMeACode()));
    QVERIFY(!failureOf(overview(*f.api)));
    const auto requests = f.server.requests();
    QCOMPARE(requests.size(), 5);
    for (int get : {2, 4})
        QCOMPARE(requests.at(get).connectionId, requests.at(0).connectionId);
    QSet<int> postConnections;
    for (int post : {1, 3}) {
        QCOMPARE(requests.at(post).method, QByteArray("POST"));
        QCOMPARE(requests.at(post).header("Connection"), QByteArray("close"));
        QVERIFY(requests.at(post).connectionId != requests.at(0).connectionId);
        postConnections.insert(requests.at(post).connectionId);
    }
    // A set keeps equal ids once, so a size of 2 shows that the POSTs did not share a connection
    // with each other either. With the single one of the GETs that makes the 3 connections below.
    QCOMPARE(postConnections.size(), 2);
    QCOMPARE(f.server.connectionCount(), 3);
}

// A failed connection lets go of the connections kept to the service, but only once no other
// request is on its way: one still waiting for its answer gets it.
void TestVerdanApi::failureLeavesOtherRequestsRunning() {
    using namespace std::chrono_literals;
    // The limit is far above what the test needs, so that the waiting GET is not ended by it while
    // the other request fails.
    ApiFixture f(5s);
    auto slow = ScriptedAnswer::json(200, R"({"apps":[],"server":{"samples":[]}})");
    slow.delay = 1h;
    f.server.enqueue(QList<ScriptedAnswer>{slow,
                                           ScriptedAnswer::dropped(),
                                           ScriptedAnswer::json(200, R"({"apps":[],"server":{"samples":[]}})"),
                                           {.status = 200}});
    // The task starts at once and is kept without being awaited, so its request is on the way
    // while the next one fails.
    auto waiting = overview(*f.api);
    // The server gives out its answers in the order of arrival. Only when the GET has arrived is
    // it certain that it holds the slow answer and that the POST will get the dropped connection.
    QTRY_COMPARE(f.server.requests().size(), 1);
    const auto failure = failureOf(f.api->redeploy("a"));
    QVERIFY(failure);
    QCOMPARE(failure->message, connectionMessage);

    // Releases the answer that would otherwise take an hour. If the failure had closed the GET's
    // connection too, the wait below would end in an exception.
    f.server.answerDelayedNow();
    QVERIFY(!failureOf(std::move(waiting)));
    // The waiting request's connection was kept, and the next GET goes on it.
    QVERIFY(!failureOf(overview(*f.api)));
    const auto requests = f.server.requests();
    // The slow GET, the lost POST and the last GET. The fourth answer is left over, which shows
    // that the POST was not sent a second time.
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests.at(2).connectionId, requests.at(0).connectionId);
    QCOMPARE(f.server.unusedAnswers(), 1);
}

// The client is built directly here, without ApiFixture, so it gets none of the fixture's settings
// for reaching its test server.
void TestVerdanApi::untrustedCertificateIsRefused() {
    ScriptedHttpsServer server;
    server.enqueue(ScriptedAnswer{.status = 200});
    VerdanApi api(std::make_unique<MemoryCredentialStore>(),
                  VerdanApi::Options{server.baseUrl(), std::chrono::seconds(20), {}});
    const auto failure = failureOf(api.emailMeACode());
    QVERIFY(failure);
    QCOMPARE(failure->message, connectionMessage);
    // The refusal comes during the TLS handshake, before anything of the request, the password
    // included, has been sent.
    QVERIFY(server.requests().isEmpty());
}

namespace {
// The tests rely on these values: one app with the slug "shop", 4 cores and redeploy enabled. The
// null among the samples must be accepted as a missing reading.
const QByteArray smallOverview =
    R"({"apps":[{"name":"Shop","slug":"shop","web":"Web"}],)"
    R"("server":{"cores":4,"totalGb":8,"samples":[[0,40.5,null,3.2]]},"redeployEnabled":true})";
}

void TestVerdanApi::overviewAnswers_data() {
    QTest::addColumn<ScriptedAnswer>("answer");
    QTest::addColumn<QString>("message"); // empty: success
    QTest::addColumn<bool>("tokenRejected");

    QTest::newRow("valid document")
        << ScriptedAnswer::json(200, smallOverview) << QString() << false;
    // The same answer is a success for emailMeACode(), but an overview can't do without a
    // document.
    QTest::newRow("200 with an empty body")
        << ScriptedAnswer{.status = 200} << connectionMessage << false;
    QTest::newRow("204") << ScriptedAnswer{.status = 204} << connectionMessage << false;
    // This is well-formed JSON that lacks a usable "server"; the next row breaks off in the middle
    // and isn't JSON at all. Both give the same message.
    QTest::newRow("broken document")
        << ScriptedAnswer::json(200, R"({"apps":[],"server":null})") << connectionMessage << false;
    QTest::newRow("not JSON") << ScriptedAnswer::json(200, "{\"apps\":") << connectionMessage
                              << false;
    QTest::newRow("401 without challenge")
        << ScriptedAnswer::json(401, R"({"error":"Session expired"})")
        << QStringLiteral("Session expired") << true;
}

void TestVerdanApi::overviewAnswers() {
    QFETCH(ScriptedAnswer, answer);
    QFETCH(QString, message);
    ApiFixture f;
    f.server.enqueue(answer);
    // Both ways out are checked. If the call succeeds though a message is expected, QVERIFY2
    // fails; if it throws though none is expected, the comparison with the empty message does.
    try {
        const Overview overview = blockingWait(f.api->overview());
        QVERIFY2(message.isEmpty(), "expected a failure");
        QCOMPARE(overview.apps().size(), 1);
        QCOMPARE(overview.apps().first().slug(), QStringLiteral("shop"));
        QCOMPARE(overview.cores(), 4);
        QVERIFY(overview.redeployEnabled());
    } catch (const VerdanException &e) {
        QCOMPARE(e.message, message);
        QTEST(e.tokenRejected, "tokenRejected");
        QVERIFY(!e.wrongPassword);
    }
    // Reached after success and failure alike, since the request has to look the same whatever is
    // answered.
    const auto request = f.server.requests().first();
    QCOMPARE(request.method, QByteArray("GET"));
    QCOMPARE(request.path, QByteArray("/api/overview"));
    QVERIFY(request.body.isEmpty());
    QCOMPARE(request.headerValues("Content-Length"), QList<QByteArray>{"0"});
    QVERIFY(!request.hasHeader("Content-Type"));
}

// A GET may be repeated, so the statuses that a POST refuses in postRedirects are followed here.
// The limit is five redirects, counted over the whole chain whatever their statuses.
void TestVerdanApi::getRedirects_data() {
    QTest::addColumn<QList<int>>("chain");
    QTest::addColumn<bool>("succeeds");
    QTest::newRow("each status once") << QList<int>{301, 302, 303, 307, 308} << true;
    QTest::newRow("five in a row") << QList<int>{302, 302, 302, 302, 302} << true;
    QTest::newRow("a sixth fails") << QList<int>{302, 302, 302, 302, 302, 302} << false;
}

void TestVerdanApi::getRedirects() {
    QFETCH(QList<int>, chain);
    QFETCH(bool, succeeds);
    ApiFixture f;
    // The answers depend on the order of the requests, not on their paths; the numbered paths only
    // give each hop an address of its own.
    for (int i = 0; i < chain.size(); ++i)
        f.server.enqueue(ScriptedAnswer::redirect(chain[i], "/api/hop" + QByteArray::number(i)));
    f.server.enqueue(ScriptedAnswer::json(200, smallOverview));
    std::optional<VerdanException> failure;
    try {
        blockingWait(f.api->overview());
    } catch (const VerdanException &e) {
        failure = e;
    }
    QCOMPARE(!failure.has_value(), succeeds);
    if (failure)
        QCOMPARE(failure->message, connectionMessage);
    const auto requests = f.server.requests();
    // A chain of five makes 5 + 1 = 6 requests, the last of which gets the document. A chain of
    // six would need 7, but the client stops at the sixth redirect, so 6 were sent there too.
    QCOMPARE(requests.size(), std::min<qsizetype>(chain.size() + 1, 6));
    for (const auto &request : requests) {
        QCOMPARE(request.method, QByteArray("GET"));
        QVERIFY(request.hasHeader("Authorization"));
    }
}

namespace {
// zlib stream of `size` zero bytes: what "Content-Encoding: deflate" carries.
QByteArray deflatedZeros(qsizetype size) {
    // The argument is the size after unpacking. Zeros compress about a thousand to one, so very
    // little is actually sent.
    return qCompress(QByteArray(size, '\0')).mid(4); // qCompress prefixes the length
}

// Lets a table name the call to make; run() turns the value into the call itself.
enum class Call { Email, Code, Redeploy, Overview };

QCoro::Task<> run(VerdanApi &api, Call call) {
    switch (call) {
    case Call::Email:
        return api.emailMeACode();
    case Call::Code:
        return api.signInWithCode("123456");
    case Call::Redeploy:
        return api.redeploy("shop");
    case Call::Overview:
        break;
    }
    // The result is dropped so that all calls share one return type. The client is a parameter and
    // not a capture, because captures live in the lambda object, which is gone at the end of this
    // statement, while the coroutine may still be running.
    return [](VerdanApi &api) -> QCoro::Task<> { co_await api.overview(); }(api);
}
} // namespace

Q_DECLARE_METATYPE(Call)

void TestVerdanApi::brokenAnswers_data() {
    // The server either closes the connection too early or sends bytes that can't be unpacked.
    // Parts that did arrive, even a status or the beginning of an error text, must not be used.
    QTest::addColumn<ScriptedAnswer>("answer");
    const Headers json{{"Content-Type", "application/json"}};

    // Whatever the status, an answer that did not arrive whole is the connection message.
    QTest::newRow("200 announcing 50 bytes, 5 sent, closed")
        << ScriptedAnswer::cutShort({.status = 200, .body = "12345"}, 50);
    QTest::newRow("500 JSON announcing 80 bytes, cut inside the error, closed")
        << ScriptedAnswer::cutShort({.status = 500, .headers = json, .body = R"({"error":"Bo)"},
                                    80);
    // A complete 401 without a challenge would reject the token. Cut short it must not, or a bad
    // connection could sign the user out.
    QTest::newRow("401 without a challenge, cut short") << ScriptedAnswer::cutShort(
        {.status = 401, .headers = json, .body = R"({"error":"Se)"}, 40);
    // The chunk announces hexadecimal a, that is 10 bytes, and only 5 follow before the connection
    // closes.
    QTest::newRow("chunked, closed inside a chunk")
        << ScriptedAnswer{.status = 200,
                          .headers = {{"Transfer-Encoding", "chunked"}},
                          .body = "a\r\n12345",
                          .close = true};
    // The one chunk is complete with its 5 bytes, but the chunk of length zero that ends such a
    // body never comes.
    QTest::newRow("500 chunked, no last chunk, closed")
        << ScriptedAnswer{.status = 500,
                          .headers = {{"Transfer-Encoding", "chunked"}, json.first()},
                          .body = "5\r\n{\"a\":\r\n",
                          .close = true};
    QTest::newRow("gzip that is not gzip") << ScriptedAnswer{
        .status = 200, .headers = {{"Content-Encoding", "gzip"}}, .body = "plainly not compressed"};
    // 64 MiB of zeros travel as some tens of kilobytes. The amount after unpacking is what has to
    // be refused, not the amount sent.
    QTest::newRow("deflate that expands past the safety limit")
        << ScriptedAnswer{.status = 200,
                          .headers = {{"Content-Encoding", "deflate"}},
                          .body = deflatedZeros(64 * 1024 * 1024)};
    QTest::newRow("request read, connection closed, no answer") << ScriptedAnswer::dropped();
}

void TestVerdanApi::brokenAnswers() {
    QFETCH(ScriptedAnswer, answer);
    ApiFixture f;
    f.server.enqueue(answer);
    f.server.enqueue(ScriptedAnswer{.status = 200}); // what a second sending would get
    const auto failure = failureOf(f.api->emailMeACode());
    QVERIFY(failure);
    QCOMPARE(failure->message, connectionMessage);
    QVERIFY(!failure->tokenRejected && !failure->wrongPassword);
    // One request, although the next answer in the queue would have made a second attempt succeed.
    QCOMPARE(f.server.requests().size(), 1);
}

void TestVerdanApi::lostRequestsAreNotSentAgain_data() {
    QTest::addColumn<Call>("call");
    QTest::addColumn<bool>("reused"); // the lost request went on a kept-alive connection
    // The three calls that send a POST. The overview is missing because as a GET it follows
    // another rule.
    const std::pair<const char *, Call> calls[] = {
        {"e-mail", Call::Email}, {"code", Call::Code}, {"redeploy", Call::Redeploy}};
    for (const auto &[name, call] : calls) {
        QTest::addRow("%s, fresh connection", name) << call << false;
        QTest::addRow("%s, after a kept-alive GET", name) << call << true;
    }
}

// Qt sends a request again when its connection closes before an answer begins; one press of a
// POST must reach the service once, and then fail. A POST never goes on a kept-alive
// connection. (A GET is sent again once: staleConnectionGetIsSentAgainOnce.)
void TestVerdanApi::lostRequestsAreNotSentAgain() {
    QFETCH(Call, call);
    QFETCH(bool, reused);
    ApiFixture f;
    // The GET leaves a kept-alive connection behind, which the POST could take by mistake.
    if (reused) {
        f.server.enqueue(ScriptedAnswer::json(200, R"({"apps":[],"server":{"samples":[]}})"));
        QVERIFY(!failureOf(run(*f.api, Call::Overview)));
    }
    // 0 on a fresh client and 1 after the GET, so the count below is about the POST alone.
    const qsizetype before = f.server.requests().size();
    f.server.enqueue(ScriptedAnswer::dropped());
    // What a second sending would get.
    f.server.enqueue(
        ScriptedAnswer::json(200, R"({"token":"t","apps":[],"server":{"samples":[]}})"));

    // The spare answer has both a token and the parts of an overview, so any of the calls would
    // succeed with it. A failure therefore means that it was not fetched.
    const auto failure = failureOf(run(*f.api, call));
    QVERIFY(failure);
    QCOMPARE(failure->message, connectionMessage);
    QCOMPARE(f.server.requests().size(), before + 1);
    QCOMPARE(f.server.unusedAnswers(), 1);
    // The lost POST had a connection of its own, not the one that the GET left open.
    if (reused)
        QVERIFY(f.server.requests().last().connectionId != f.server.requests().first().connectionId);
    // Without a complete answer no token may be taken over, also when the lost call was the
    // sign-in.
    QVERIFY(!f.api->token());
}

// The service (or a proxy before it) closes a kept-alive connection just as the next GET goes
// out on it: the GET is sent again, once, on a new connection. A second loss is a failure.
void TestVerdanApi::staleConnectionGetIsSentAgainOnce_data() {
    QTest::addColumn<bool>("lostTwice");
    QTest::newRow("answered the second time") << false;
    QTest::newRow("lost the second time too") << true;
}
// The first GET opens the connection that the second one finds stale. The second is dropped there
// and sent again on a new connection; it then gets the overview or is dropped once more. Either
// way three requests arrive and one of the four answers is left, so there is no third sending.
void TestVerdanApi::staleConnectionGetIsSentAgainOnce() {
    QFETCH(bool, lostTwice);
    ApiFixture f;
    const auto overview = ScriptedAnswer::json(200, smallOverview);
    f.server.enqueue(overview);
    QVERIFY(!failureOf(run(*f.api, Call::Overview)));
    f.server.enqueue(ScriptedAnswer::dropped());
    f.server.enqueue(lostTwice ? ScriptedAnswer::dropped() : overview);
    f.server.enqueue(overview); // what a third sending would get

    const auto failure = failureOf(run(*f.api, Call::Overview));
    // Only the second loss reaches the caller; the first goes unnoticed.
    QCOMPARE(bool(failure), lostTwice);
    if (failure)
        QCOMPARE(failure->message, connectionMessage);
    const auto requests = f.server.requests();
    QCOMPARE(requests.size(), 3);
    QCOMPARE(requests.at(1).connectionId, requests.at(0).connectionId); // the kept-alive one
    QVERIFY(requests.at(2).connectionId != requests.at(1).connectionId);
    QCOMPARE(f.server.unusedAnswers(), 1);
}

// The rules above are tested on HTTP/1.1, so that is what the client speaks even to a front end
// that prefers HTTP/2.
void TestVerdanApi::http2IsNotNegotiated() {
    ApiFixture f;
    // Has to come before the first call, because the protocol is agreed on while the TLS
    // connection is set up.
    f.server.offerHttp2();
    f.server.enqueue(ScriptedAnswer::json(200, smallOverview));
    blockingWait(f.api->overview());
    // Two views of the same thing: what was agreed on in the handshake, and the version that the
    // request itself states.
    QVERIFY(!f.server.protocols().contains("h2"));
    QCOMPARE(f.server.requests().first().version, QByteArray("HTTP/1.1"));
}

void TestVerdanApi::hostileNesting_data() {
    QTest::addColumn<ScriptedAnswer>("answer");
    // Balanced brackets, so the text is well formed and only its depth is unusual. Code that calls
    // itself once per level would need 200,000 nested calls and could run out of stack.
    const QByteArray deep = QByteArray(200000, '[') + QByteArray(200000, ']');
    QTest::newRow("overview whose status code is nested 200,000 deep") << ScriptedAnswer::json(
        200, R"({"apps":[{"name":"a","slug":"a","status":{"up":false,"code":)" + deep +
                 R"(}}],"server":{"samples":[]}})");
    // The error text "x" is readable by itself, but the connection message is expected: the depth
    // of another member is enough to refuse the whole document.
    QTest::newRow("error answer nested 200,000 deep")
        << ScriptedAnswer::json(500, R"({"error":"x","detail":)" + deep + '}');
}

// The program keeps running and the next refresh works.
void TestVerdanApi::hostileNesting() {
    QFETCH(ScriptedAnswer, answer);
    ApiFixture f;
    f.server.enqueue(answer);
    // For the second call, which shows that the client still works after the refused answer.
    f.server.enqueue(ScriptedAnswer::json(200, smallOverview));
    const auto failure = failureOf(run(*f.api, Call::Overview));
    QVERIFY(failure);
    QCOMPARE(failure->message, connectionMessage);
    QCOMPARE(blockingWait(f.api->overview()).apps().first().slug(), QStringLiteral("shop"));
}

// Runs the tests with a QCoreApplication and no window system. Its event loop is what the network
// traffic and the timers of client and server depend on.
QTEST_GUILESS_MAIN(TestVerdanApi)
#include "tst_verdanapi.moc"
