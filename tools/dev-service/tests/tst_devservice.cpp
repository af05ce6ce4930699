/*
 * Runs the service as a separate process and checks it from outside, through its replies, its
 * console output and the files in its state folder. initTestCase() starts one service on a
 * temporary folder, and the tests up to takeAppsDownAndBringThemBack() share it, along with its
 * client. tokensOutliveRestartsUntilRevoked() restarts that service and replaces the client, so
 * the tests after it use the new pair. The tests of faults, app counts and bad options start
 * processes of their own on fresh folders, because they need other arguments.
 */
#include "serviceclient.h"
#include "serviceprocess.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString password = QStringLiteral("correct horse battery");
// This text and the next are compared word for word with the replies, so a new wording in the
// routes has to be repeated here.
const QString sessionExpired = QStringLiteral("Your session has expired. Sign in again.");
const QString codeRefused = QStringLiteral("That code is wrong or has expired.");
constexpr qint64 minuteMs = 60'000;

// The table rows name a kind of credentials or token, not a value: a valid token doesn't exist
// until answers() has signed in.
enum class Credentials { Right, Wrong, Missing };
enum class Token { Valid, Unknown, Missing };

// Gives an empty object when no app has the slug, so reading its status yields another empty
// object and the caller's comparison fails in the ordinary way.
QJsonObject appWithSlug(const QJsonObject &overview, const QString &slug) {
    for (const auto &app : overview.value(QStringLiteral("apps")).toArray())
        if (app[QStringLiteral("slug")] == slug)
            return app.toObject();
    return {};
}
} // namespace

// Qt Test runs the private slots in the order they are declared, after initTestCase(), and feeds
// each test from the _data slot that shares its name.
class TestDevService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void signInAndOverview();
    void tokensOutliveRestartsUntilRevoked();
    void takeAppsDownAndBringThemBack();
    void faultSwitches();
    void listsAnyNumberOfApps_data();
    void listsAnyNumberOfApps();
    void refusesBadOptions_data();
    void refusesBadOptions();

private:
    QString statePath(const QString &name) const { return state_.filePath(name); }
    // Restarts reuse the same folder and password, which is what lets a token carry over.
    // Redeploys of 3 s keep the wait for an app to come back short.
    QStringList serviceArguments() const {
        return {QStringLiteral("--state"),          state_.path(),
                QStringLiteral("--password"),       password,
                QStringLiteral("--deploy-seconds"), QStringLiteral("3")};
    }

    // Declared before the service, so it is destroyed after it: the folder is still there while
    // the process object is torn down.
    QTemporaryDir state_;
    ServiceProcess service_;
    std::unique_ptr<ServiceClient> client_;
};

// A failure here makes Qt Test skip the other tests, which couldn't do anything without the
// service.
void TestDevService::initTestCase() {
    QVERIFY(state_.isValid());
    QVERIFY(service_.start(serviceArguments()));
    QCOMPARE(service_.url().host(), QStringLiteral("127.0.0.1"));
    QVERIFY(service_.output().contains(statePath(QStringLiteral("ca.pem"))));
    // The address comes from the running service, so the client can't be made any earlier.
    client_ =
        std::make_unique<ServiceClient>(service_.url(), statePath(QStringLiteral("ca.pem")));
}

// Each row is one request and the reply it must get. The challenge column tells the two kinds of
// 401 apart: true for refused credentials, false for a missing or unknown token.
void TestDevService::answers_data() {
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<Credentials>("credentials");
    QTest::addColumn<Token>("token");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("challenge");
    QTest::addColumn<QString>("error"); // empty: any text, as long as there is one on a 4xx

    const auto wrong = Credentials::Wrong;
    const auto right = Credentials::Right;
    const QByteArray overview = "/api/overview";
    // The token is valid here, yet the reply is the challenge: credentials are checked first, and
    // a token doesn't make up for them.
    QTest::newRow("wrong password")
        << "GET"_ba << overview << wrong << Token::Valid << ""_ba << 401 << true << QString();
    QTest::newRow("no credentials") << "GET"_ba << overview << Credentials::Missing << Token::Valid
                                    << ""_ba << 401 << true << QString();
    QTest::newRow("e-mail, wrong password")
        << "POST"_ba
        << "/api/auth/email"_ba << wrong << Token::Missing << ""_ba << 401 << true << QString();
    // The password is right, so the 401 must come without a challenge and ask for a new sign-in.
    QTest::newRow("overview, no token") << "GET"_ba << overview << right << Token::Missing << ""_ba
                                        << 401 << false << sessionExpired;
    QTest::newRow("overview, unknown token") << "GET"_ba << overview << right << Token::Unknown
                                             << ""_ba << 401 << false << sessionExpired;
    QTest::newRow("redeploy, no token") << "POST"_ba
                                        << "/api/redeploy/tidewater"_ba << right << Token::Missing
                                        << ""_ba << 401 << false << sessionExpired;
    // Leaves kestrel-board deploying in the shared service for 3 s; the tests that follow redeploy
    // other apps.
    QTest::newRow("redeploy") << "POST"_ba
                              << "/api/redeploy/kestrel-board"_ba << right << Token::Valid << ""_ba
                              << 202 << false << QString();
    QTest::newRow("redeploy, unknown app")
        << "POST"_ba
        << "/api/redeploy/no-such-app"_ba << right << Token::Valid << ""_ba << 404 << false
        << QStringLiteral("No app named no-such-app.");
    // The slash is tested for in the raw path and decoded afterwards, so "a%2Fb" reaches the app
    // lookup as "a/b" and isn't taken for two path segments.
    QTest::newRow("redeploy, encoded slash stays in the slug")
        << "POST"_ba
        << "/api/redeploy/a%2Fb"_ba << right << Token::Valid << ""_ba << 404 << false
        << QStringLiteral("No app named a/b.");
    // The app exists but isn't redeployable, hence a 409 and not a 404; the message uses its name,
    // not its slug.
    QTest::newRow("redeploy, app without coolify")
        << "POST"_ba
        << "/api/redeploy/heron-maps"_ba << right << Token::Valid << ""_ba << 409 << false
        << QStringLiteral("Heron Maps can't be redeployed from here.");
    QTest::newRow("take down, no credentials")
        << "POST"_ba
        << "/api/dev/apps/tidewater/down"_ba << Credentials::Missing << Token::Missing << ""_ba
        << 401 << true << QString();
    // No token is sent, and the reply is about the app, not the session: these control requests
    // need just the Basic credentials.
    QTest::newRow("take down, unknown app")
        << "POST"_ba
        << "/api/dev/apps/no-such-app/down"_ba << right << Token::Missing << ""_ba << 404 << false
        << QStringLiteral("No app named no-such-app.");
    // The key is there but null is neither text nor number. The request is refused before anything
    // is taken down, so tidewater stays up for later tests.
    QTest::newRow("take down, code neither text nor number")
        << "POST"_ba
        << "/api/dev/apps/tidewater/down"_ba << right << Token::Missing << R"({"code": null})"_ba
        << 400 << false << QString();
    QTest::newRow("health, unknown change") << "POST"_ba
                                            << "/api/dev/apps/tidewater/sideways"_ba << right
                                            << Token::Missing << ""_ba << 404 << false << QString();
    // The method is checked before the slug and the change are looked at, so this is a 405
    // although the path is a good one.
    QTest::newRow("bring up by GET") << "GET"_ba
                                     << "/api/dev/apps/tidewater/up"_ba << right << Token::Missing
                                     << ""_ba << 405 << false << QString();
    // Five digits can't match an issued code, which has six, so the row can't fail by chance.
    QTest::newRow("code never issued") << "POST"_ba
                                       << "/api/auth/code"_ba << right << Token::Missing
                                       << R"({"code": "12345"})"_ba << 400 << false << codeRefused;
    // Refused for its JSON type before it is looked up, so the result is the same even if 123456
    // happens to be pending.
    QTest::newRow("code as a number") << "POST"_ba
                                      << "/api/auth/code"_ba << right << Token::Missing
                                      << R"({"code": 123456})"_ba << 400 << false << codeRefused;
    // A bare 123456 parses as a JSON number and not as an object, so it gets the same refusal as a
    // wrong code.
    QTest::newRow("code body not JSON") << "POST"_ba
                                        << "/api/auth/code"_ba << right << Token::Missing
                                        << "123456"_ba << 400 << false << codeRefused;
    QTest::newRow("unknown endpoint")
        << "GET"_ba
        << "/api/nothing"_ba << right << Token::Valid << ""_ba << 404 << false << QString();
    // The token is valid, but the method is refused before it would be looked at.
    QTest::newRow("overview by POST")
        << "POST"_ba << overview << right << Token::Valid << ""_ba << 405 << false << QString();
    // Without credentials this is still a 404 with no challenge, because paths outside /api/ are
    // turned away before the password check.
    QTest::newRow("outside the API") << "GET"_ba
                                     << "/index.html"_ba << Credentials::Missing << Token::Missing
                                     << ""_ba << 404 << false << QString();
}

void TestDevService::answers() {
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, path);
    QFETCH(Credentials, credentials);
    QFETCH(Token, token);
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(bool, challenge);
    QFETCH(QString, error);

    // A token of this row's own: no row depends on what an earlier one left behind.
    const QByteArray validToken =
        client_->signIn(password, statePath(QStringLiteral("last-code.txt")));
    // An empty token would quietly turn the rows meant for a valid token into rows without one.
    QVERIFY(!validToken.isEmpty());
    // The unknown token has the form of a real one, 64 hexadecimal digits, so it is refused for
    // being unknown and not for its shape.
    const QByteArray sentToken = token == Token::Valid     ? validToken
                                 : token == Token::Unknown ? QByteArray(64, 'a')
                                                           : QByteArray();
    const QString sentPassword = credentials == Credentials::Right   ? password
                                 : credentials == Credentials::Wrong ? QStringLiteral("guess")
                                                                     : QString();

    const ServiceAnswer answer = client_->send(method, path, sentPassword, sentToken, body);
    QCOMPARE(answer.status, status);
    // Holds for errors as well as successes, so a client can parse any reply in this table the
    // same way.
    QCOMPARE(answer.contentType, "application/json; charset=utf-8"_ba);
    // Checks both directions: the header must be there when the row expects it and absent when it
    // doesn't.
    QCOMPARE(answer.challenge.isEmpty(), !challenge);
    if (challenge)
        QVERIFY(answer.challenge.toLower().startsWith("basic realm="));
    if (status >= 400)
        QVERIFY(!answer.error().isEmpty());
    if (!error.isEmpty())
        QCOMPARE(answer.error(), error);
}

// Goes through the sign-in request by request instead of using client_->signIn(), so that the code
// file, the console output and the reuse of a code can be checked on the way. The token it gets
// then serves for the overview and the redeploys.
void TestDevService::signInAndOverview() {
    const QString codeFile = statePath(QStringLiteral("last-code.txt"));
    // Earlier sign-ins left a file behind; with it gone, the one read below must come from this
    // request.
    QFile::remove(codeFile);
    QCOMPARE(client_->send("POST", "/api/auth/email", password).status, 200);
    QFile file(codeFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // What is left after masking must be empty: neither the group nor others may read the code.
    QCOMPARE(file.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    // The file holds the code and a newline. Trimming leaves six characters, leading zeros
    // included.
    const QByteArray code = file.readAll().trimmed();
    QVERIFY2(
        QRegularExpression(QStringLiteral("^\\d{6}$")).match(QString::fromLatin1(code)).hasMatch(),
        code.constData());
    QVERIFY(service_.output().contains(QString::fromLatin1(code)));

    const QByteArray body = "{\"code\": \"" + code + "\"}";
    const ServiceAnswer signedIn = client_->send("POST", "/api/auth/code", password, {}, body);
    QCOMPARE(signedIn.status, 200);
    const QByteArray token = signedIn.json.value(QStringLiteral("token")).toString().toLatin1();
    // The made-up token in answers() copies this form, so the two have to change together.
    QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{64}$"))
                .match(QString::fromLatin1(token))
                .hasMatch());
    // The same body a second time: the first sign-in spent the code, so it now reads like one that
    // was never issued.
    const ServiceAnswer again = client_->send("POST", "/api/auth/code", password, {}, body);
    QCOMPARE(again.status, 400);
    QCOMPARE(again.error(), codeRefused);
    // The code is printed on purpose, but the token and the password must not turn up in the
    // output.
    QVERIFY(!service_.output().contains(QString::fromLatin1(token)));
    QVERIFY(!service_.output().contains(password));

    const ServiceAnswer answer = client_->send("GET", "/api/overview", password, token);
    QCOMPARE(answer.status, 200);
    QCOMPARE(answer.contentType, "application/json; charset=utf-8"_ba);
    const QJsonObject overview = answer.json;
    QCOMPARE(overview.value(QStringLiteral("redeployEnabled")), QJsonValue(true));

    const QJsonArray apps = overview.value(QStringLiteral("apps")).toArray();
    // The number of demo apps when --apps isn't given. listsAnyNumberOfApps() relies on it too,
    // where index 12 is the first app of the second round.
    QCOMPARE(apps.size(), 12);
    // The loop gathers which varieties occur over the whole list, and the checks after it ask that
    // the demo data offers each of them at least once.
    QSet<QString> platforms, statusKinds;
    QSet<qsizetype> stackSizes;
    bool emptyPlatformText = false, someRedeployable = false;
    for (const auto &value : apps) {
        const QJsonObject app = value.toObject();
        // A platform key may be absent, but when present it has to be text. Empty text is allowed,
        // and at least one app must have it.
        for (const QString &key : {u"web"_s, u"mobile"_s, u"desktop"_s, u"other"_s}) {
            if (app.contains(key)) {
                QVERIFY(app.value(key).isString());
                platforms.insert(key);
                emptyPlatformText |= app.value(key).toString().isEmpty();
            }
        }
        // A missing stack reads as an empty array and so counts as size 0.
        stackSizes.insert(app.value(QStringLiteral("stack")).toArray().size());
        someRedeployable |= !app.value(QStringLiteral("coolify")).toArray().isEmpty();
        // Sorts each app into one of four kinds: no status, up, down with a text such as
        // "timeout", or down with a number such as 503. The set must end up with four entries, so
        // each kind has to occur.
        const QJsonObject status = app.value(QStringLiteral("status")).toObject();
        if (status.isEmpty())
            statusKinds.insert(QStringLiteral("missing"));
        else if (status.value(QStringLiteral("up")).toBool())
            statusKinds.insert(QStringLiteral("up"));
        else
            statusKinds.insert(status.value(QStringLiteral("code")).isString()
                                   ? QStringLiteral("down, text")
                                   : QStringLiteral("down, number"));
    }
    QCOMPARE(platforms.size(), 4);
    QVERIFY(emptyPlatformText);
    QVERIFY(someRedeployable);
    QVERIFY(stackSizes.contains(0) && stackSizes.contains(6));
    QCOMPARE(statusKinds.size(), 4);

    const QJsonObject server = overview.value(QStringLiteral("server")).toObject();
    QCOMPARE(server.value(QStringLiteral("cores")).toInt(), 8);
    const double totalGb = server.value(QStringLiteral("totalGb")).toDouble();
    QCOMPARE(totalGb, 16.0);
    const QJsonArray samples = server.value(QStringLiteral("samples")).toArray();
    // A day has 1440 minutes. The lower bound of 1380 allows for 60 absent samples, since the data
    // has a gap.
    QVERIFY2(samples.size() >= 1380 && samples.size() <= 1440,
             qPrintable(QString::number(samples.size())));
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Two minutes leave room for the time being rounded down to a whole minute and for a minute
    // turning over between the request and this check.
    QVERIFY(samples.last()[0].toInteger() > now - 2 * minuteMs);
    // 25 hours: the day the samples cover, and an hour to spare.
    QVERIFY(samples.first()[0].toInteger() >= now - 25 * 60 * minuteMs);
    int gaps = 0, missingCpu = 0;
    double highestCpu = 0;
    qint64 previous = 0;
    for (const auto &value : samples) {
        const QJsonArray sample = value.toArray();
        QCOMPARE(sample.size(), 4);
        const qint64 time = sample[0].toInteger();
        // Zero means there is no earlier sample yet, so the first one is not measured against
        // anything.
        if (previous) {
            // Times must rise strictly and lie whole minutes apart. Neighbours are 1 minute apart;
            // anything longer counts as a gap and must span 40 to 80 minutes.
            QVERIFY(time > previous && (time - previous) % minuteMs == 0);
            if (time - previous > minuteMs) {
                ++gaps;
                QVERIFY(time - previous >= 40 * minuteMs && time - previous <= 80 * minuteMs);
            }
        }
        previous = time;
        const double ram = sample[1].toDouble();
        QVERIFY(ram >= 30 && ram <= 70);
        // A sample is time, RAM in percent, CPU in percent or null, and RAM in GB. The two RAM
        // figures must agree: 50 percent of 16 GB is 8 GB, give or take 0.01 for rounding.
        QVERIFY(qAbs(sample[3].toDouble() - ram * totalGb / 100) < 0.01);
        // A null CPU reading is legal and is counted, not treated as 0 percent, which would hide
        // it among the low loads.
        if (sample[2].isNull()) {
            ++missingCpu;
        } else {
            QVERIFY(sample[2].toDouble() >= 0 && sample[2].toDouble() <= 100);
            highestCpu = qMax(highestCpu, sample[2].toDouble());
        }
    }
    // The data must hold the awkward cases a client has to draw: exactly one gap, a few missing
    // CPU readings and at least one load above 40 percent.
    QCOMPARE(gaps, 1);
    QVERIFY(missingCpu > 0 && missingCpu < 20);
    QVERIFY(highestCpu > 40);

    // A redeployed app reports "deploying" for as long as a redeploy lasts, then up. "deploying"
    // is read from a second service whose redeploys last an hour, so no slow moment of the test
    // can let it pass unseen; the way back up from this one, whose redeploys last 3 s.
    const auto statusOf = [&](ServiceClient &client) {
        // Takes the client as a parameter so that it can ask either service, and sends a new
        // request on each call, so the status is the current one.
        const QJsonObject app =
            appWithSlug(client.send("GET", "/api/overview", password, token).json,
                        QStringLiteral("ferngrove-shop"));
        return app.value(QStringLiteral("status")).toObject();
    };
    ServiceProcess slow;
    // Runs on the folder of the first service and starts after the sign-in, so the same token and
    // CA file work for both.
    QVERIFY(slow.start({QStringLiteral("--state"), state_.path(), QStringLiteral("--password"),
                        password, QStringLiteral("--deploy-seconds"), QStringLiteral("3600")}));
    ServiceClient slowClient(slow.url(), statePath(QStringLiteral("ca.pem")));
    QCOMPARE(slowClient.send("POST", "/api/redeploy/ferngrove-shop", password, token).status, 202);
    const QJsonObject deploying = statusOf(slowClient);
    QCOMPARE(deploying.value(QStringLiteral("up")), QJsonValue(false));
    QCOMPARE(deploying.value(QStringLiteral("code")), QJsonValue(QStringLiteral("deploying")));

    // Running redeploys are kept in the memory of each process, so the one started in the slow
    // service doesn't count here and this service needs its own.
    QCOMPARE(client_->send("POST", "/api/redeploy/ferngrove-shop", password, token).status, 202);
    // Asks again until the app is up. The redeploy lasts 3 s, and 15 s leaves plenty of time for a
    // slow machine.
    QTRY_VERIFY_WITH_TIMEOUT(statusOf(*client_).value(QStringLiteral("up")).toBool(), 15000);
}

// Runs the service three times on one state folder. The CA and the token must survive a plain
// restart, --revoke-tokens must end the token at the next start, and the revoke endpoint must end
// a newer one while the service runs.
void TestDevService::tokensOutliveRestartsUntilRevoked() {
    const QString caFile = statePath(QStringLiteral("ca.pem"));
    const QString codeFile = statePath(QStringLiteral("last-code.txt"));
    QFile ca(caFile);
    QVERIFY(ca.open(QIODevice::ReadOnly));
    const QByteArray caBytes = ca.readAll();
    const QByteArray token = client_->signIn(password, codeFile);
    QVERIFY(!token.isEmpty());

    QString printed;
    // No password is passed, which --print-ca permits. The process must end by itself with status
    // 0 while the shared service still uses the folder.
    QCOMPARE(
        ServiceProcess::runToEnd(
            {QStringLiteral("--print-ca"), QStringLiteral("--state"), state_.path()}, &printed),
        0);
    QCOMPARE(printed.trimmed(), caFile);

    service_.stop();
    QVERIFY(service_.start(serviceArguments()));
    QVERIFY(ca.seek(0));
    QCOMPARE(ca.readAll(), caBytes);
    // A new process has a new address, so the client is made anew; the CA file stays the same.
    client_ = std::make_unique<ServiceClient>(service_.url(), caFile);
    QCOMPARE(client_->send("GET", "/api/overview", password, token).status, 200);

    service_.stop();
    QVERIFY(service_.start(serviceArguments() << QStringLiteral("--revoke-tokens")));
    client_ = std::make_unique<ServiceClient>(service_.url(), caFile);
    // The password was accepted, so the reply must be the expired session and not the challenge.
    QCOMPARE(client_->send("GET", "/api/overview", password, token).error(), sessionExpired);

    // Revoking ends the tokens handed out so far but doesn't stop a new sign-in from working.
    const QByteArray second = client_->signIn(password, codeFile);
    QCOMPARE(client_->send("GET", "/api/overview", password, second).status, 200);
    // Sent without a token: the Basic credentials are enough to revoke, so it also works for
    // someone who has lost theirs.
    QCOMPARE(client_->send("POST", "/api/auth/revoke", password).status, 200);
    const ServiceAnswer revoked = client_->send("GET", "/api/overview", password, second);
    QCOMPARE(revoked.status, 401);
    QVERIFY(revoked.challenge.isEmpty());
}

// The control requests change what the overview reports until changed again; a redeploy takes
// over from them.
void TestDevService::takeAppsDownAndBringThemBack() {
    const QByteArray token = client_->signIn(password, statePath(QStringLiteral("last-code.txt")));
    QVERIFY(!token.isEmpty());
    const auto statusOf = [&](const QString &slug) {
        const QJsonObject overview = client_->send("GET", "/api/overview", password, token).json;
        return appWithSlug(overview, slug).value(QStringLiteral("status")).toObject();
    };
    // Sends no token, as the control requests don't ask for one, and returns just the status. An
    // empty body leaves the choice of code to the service.
    const auto change = [&](const QByteArray &slug, const QByteArray &health,
                            const QByteArray &body = {}) {
        return client_->send("POST", "/api/dev/apps/" + slug + "/" + health, password, {}, body)
            .status;
    };
    const QJsonObject before = statusOf(u"heron-maps"_s);
    // The app must be up by itself at the start, or the check that it returns to its own figures
    // would mean nothing.
    QVERIFY(before.value(u"up"_s).toBool());

    QCOMPARE(change("heron-maps", "down"), 200);
    QCOMPARE(change("tidewater", "down", R"({"code": "timeout"})"), 200);
    // Compares the whole object: without a body the code is the number 503, and no response time
    // may be left over from when the app was up.
    QCOMPARE(statusOf(u"heron-maps"_s), (QJsonObject{{u"up"_s, false}, {u"code"_s, 503}}));
    QCOMPARE(statusOf(u"tidewater"_s).value(u"code"_s).toString(), u"timeout"_s);
    // The console line uses the name of the app, though the request gave its slug.
    QVERIFY(service_.output().contains(u"Heron Maps is down (503)."_s));

    // Up again with its own figures; an app that was down by itself comes up in 120 ms.
    QCOMPARE(change("heron-maps", "up"), 200);
    const QJsonObject after = statusOf(u"heron-maps"_s);
    QVERIFY(after.value(u"up"_s).toBool());
    QVERIFY(after.value(u"ms"_s).toInt() > 0);
    // quillmark is down in the demo data, so it has no figures of its own to return to; this makes
    // sure that is still so before it is brought up.
    QVERIFY(!statusOf(u"quillmark"_s).value(u"up"_s).toBool());
    QCOMPARE(change("quillmark", "up"), 200);
    QCOMPARE(statusOf(u"quillmark"_s),
             (QJsonObject{{u"up"_s, true}, {u"code"_s, 200}, {u"ms"_s, 120}}));

    // A redeploy ends the forced state: deploying, then up.
    QCOMPARE(client_->send("POST", "/api/redeploy/tidewater", password, token).status, 202);
    QCOMPARE(statusOf(u"tidewater"_s).value(u"code"_s).toString(), u"deploying"_s);
}

// Sends the same twelve requests to two fresh processes with the same seed and compares the
// statuses. The faults stay in these processes and don't touch the shared service.
void TestDevService::faultSwitches() {
    QTemporaryDir state;
    const QStringList arguments{QStringLiteral("--state"),         state.path(),
                                QStringLiteral("--password"),      password,
                                QStringLiteral("--fail-status"),   QStringLiteral("503"),
                                QStringLiteral("--fail-fraction"), QStringLiteral("0.5"),
                                QStringLiteral("--seed"),          QStringLiteral("7"),
                                QStringLiteral("--delay-ms"),      QStringLiteral("100")};
    // Returns the statuses of one run, or a list that is too short when something went wrong. The
    // QVERIFY macros return without a value and can't be used in here, so the caller checks the
    // size instead.
    const auto statusRun = [&](bool timed) {
        ServiceProcess service;
        QList<int> statuses;
        if (!service.start(arguments))
            return statuses;
        ServiceClient client(service.url(), state.filePath(QStringLiteral("ca.pem")));
        for (int i = 0; i < 12; ++i) {
            QElapsedTimer clock;
            clock.start();
            const ServiceAnswer answer = client.send("POST", "/api/auth/email", password);
            // The delay must hold back failed answers as well as good ones, so no reply may arrive
            // in under 100 ms.
            if (timed && clock.elapsed() < 100)
                return QList<int>{};
            // An injected failure still has to carry an error text, like the errors of the routes.
            if (answer.status == 503 && answer.error().isEmpty())
                return QList<int>{};
            statuses << answer.status;
        }
        return statuses;
    };
    const QList<int> first = statusRun(true);
    QCOMPARE(first.size(), 12);
    // At a fraction of 0.5 both outcomes must occur among the twelve, and the next line rules out
    // a third.
    QVERIFY(first.contains(503) && first.contains(200));
    QCOMPARE(first.count(503) + first.count(200), 12);
    QCOMPARE(statusRun(false), first); // the same seed fails the same answers
}

void TestDevService::listsAnyNumberOfApps_data() {
    QTest::addColumn<int>("count");
    QTest::newRow("none") << 0;
    QTest::newRow("fewer than the demo") << 5;
    // Goes twice through the 12 demo apps and 6 into a third round, so the numbering has to work
    // past the second.
    QTest::newRow("many") << 30;
}

void TestDevService::listsAnyNumberOfApps() {
    QFETCH(int, count);
    // A folder of its own means a new CA and no tokens, so each row signs in afresh.
    QTemporaryDir state;
    ServiceProcess service;
    QVERIFY(service.start({u"--state"_s, state.path(), u"--password"_s, password, u"--apps"_s,
                           QString::number(count)}));
    ServiceClient client(service.url(), state.filePath(QStringLiteral("ca.pem")));
    const QByteArray token = client.signIn(password, state.filePath(u"last-code.txt"_s));
    const QJsonArray apps =
        client.send("GET", "/api/overview", password, token).json.value(u"apps"_s).toArray();
    QCOMPARE(apps.size(), count);
    QSet<QString> names, slugs;
    for (const auto &app : apps) {
        names.insert(app[u"name"_s].toString());
        slugs.insert(app[u"slug"_s].toString());
    }
    // A set drops duplicates, so a size equal to the count proves that names and slugs stay
    // distinct when the demo apps repeat.
    QCOMPARE(names.size(), count);
    QCOMPARE(slugs.size(), count);
    if (count > 12) {
        // The second round's apps are redeployable like the first's.
        QCOMPARE(apps[12][u"slug"_s].toString(), u"larkspur-notes-2"_s);
        QCOMPARE(client.send("POST", "/api/redeploy/larkspur-notes-2", password, token).status,
                 202);
    }
}

// The rows that test another option pass "x" as the password, so the refusal can't come from a
// missing one.
void TestDevService::refusesBadOptions_data() {
    QTest::addColumn<QStringList>("arguments");
    const QString pw = QStringLiteral("--password");
    QTest::newRow("no password") << QStringList{};
    // An empty password is refused like an absent one.
    QTest::newRow("empty password") << QStringList{pw, QString()};
    QTest::newRow("fraction above 1") << QStringList{pw, u"x"_s, u"--fail-fraction"_s, u"1.5"_s};
    QTest::newRow("status out of range") << QStringList{pw, u"x"_s, u"--fail-status"_s, u"99"_s};
    QTest::newRow("port out of range") << QStringList{pw, u"x"_s, u"--port"_s, u"70000"_s};
    QTest::newRow("negative delay") << QStringList{pw, u"x"_s, u"--delay-ms"_s, u"-5"_s};
    // -1 is what the options hold when --apps is absent, so it must not be accepted as a typed
    // value.
    QTest::newRow("negative app count") << QStringList{pw, u"x"_s, u"--apps"_s, u"-1"_s};
}

void TestDevService::refusesBadOptions() {
    QFETCH(QStringList, arguments);
    QTemporaryDir state;
    QString out, err;
    // The state folder is added to each row so that a run can't touch the default folder of
    // whoever runs the tests. A refused option must end the process with status 2.
    QCOMPARE(ServiceProcess::runToEnd(arguments << QStringLiteral("--state") << state.path(), &out,
                                      &err),
             2);
    QVERIFY(!err.trimmed().isEmpty());
    // No address may be announced: the process has to give up before it serves anything.
    QVERIFY(!out.contains(QStringLiteral("URL:")));
}

// Uses QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestDevService)
#include "tst_devservice.moc"
