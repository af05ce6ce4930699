// The client behind a real nginx that closes kept-alive connections, each request sent at the
// moment nginx closes the connection the last answer came on: refreshes and redeploys must
// all succeed, and no redeploy may reach the service twice. Prints the figures.

#include "blockingwait.h"
#include "memorycredentialstore.h"
#include "serviceprocess.h"
#include "throwawayca.h"
#include "verdanapi.h"
#include "verdanexception.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <cstdio>

using namespace std::chrono_literals;

namespace {

// The service is started with this password and the client signs in with it, so both sides must go
// on using the one constant.
const QString password = QStringLiteral("soak");

// nginx closes an idle kept-alive connection this long after its last answer.
constexpr int keepAliveMs = 300;

// Port 0 lets the system pick an unused port. The probe stops listening when it goes out of scope,
// which frees the port for nginx to bind.
quint16 freePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A partial write counts as failure. The file is closed on return, so its bytes are out of Qt's
// buffer before nginx is started on it.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// An unreadable file and an empty one look the same to the caller, so the configuration template
// is checked for emptiness after reading.
QByteArray readFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class NginxSoakTest : public QObject {
    Q_OBJECT

private slots:
    void requestsMeetTheIdleClose() {
        // With folders given, findExecutable looks only in them and not in PATH.
        const QString nginx =
            QStandardPaths::findExecutable(QStringLiteral("nginx"), {"/usr/sbin", "/usr/bin"});
        if (nginx.isEmpty())
            QSKIP("nginx is not installed (Debian package nginx-light)");

        // Declared before the processes, so destroyed after them: both folders exist for as long
        // as the service and nginx may use them.
        QTemporaryDir state, prefix;
        ServiceProcess service;
        QVERIFY(service.start({"--state", state.path(), "--password", password,
                               "--deploy-seconds", "1"}));

        // nginx in a folder of its own, with a certificate of a CA only this test trusts.
        const ThrowawayCa ca = ThrowawayCa::generate();
        QVERIFY(!ca.isNull() && ca.save(prefix.path()));
        for (const char *temp : {"body", "proxy", "fastcgi", "uwsgi", "scgi"})
            QVERIFY(QDir(prefix.path()).mkpath(QLatin1String(temp)));
        const quint16 port = freePort();
        QString config = QString::fromUtf8(readFile(QStringLiteral(NGINX_CONF_TEMPLATE)));
        QVERIFY(!config.isEmpty());
        // QString::replace edits in place and returns the same string, hence the chain. With
        // keepAliveMs at 300, the last placeholder becomes "300ms".
        config.replace(QStringLiteral("@PREFIX@"), prefix.path())
            .replace(QStringLiteral("@PORT@"), QString::number(port))
            .replace(QStringLiteral("@SERVICE_PORT@"), QString::number(service.url().port()))
            .replace(QStringLiteral("@KEEPALIVE@"), QStringLiteral("%1ms").arg(keepAliveMs));
        const QString configPath = prefix.filePath(QStringLiteral("nginx.conf"));
        QVERIFY(writeFile(configPath, config.toUtf8()));

        QProcess front;
        front.setProcessChannelMode(QProcess::ForwardedChannels);
        front.start(nginx, {"-p", prefix.path(), "-c", configPath, "-e",
                            prefix.filePath(QStringLiteral("error.log"))});
        QVERIFY(front.waitForStarted());
        // A started process need not be listening yet, so connections are tried until one is
        // accepted; after ten seconds without one, nginx's error log is the failure text.
        QVERIFY2(QTest::qWaitFor(
                     [port] {
                         QTcpSocket socket;
                         socket.connectToHost(QHostAddress::LocalHost, port);
                         return socket.waitForConnected(100);
                     },
                     10000),
                 readFile(prefix.filePath(QStringLiteral("error.log"))).constData());
        // A failing QVERIFY returns from the method early; the guard stops nginx on those paths
        // too, before the QProcess is destroyed.
        const auto stopFront = qScopeGuard([&front] {
            front.terminate();
            front.waitForFinished(5000);
        });

        // The client is given nginx's port rather than the service's own, so its requests pass
        // through the connections nginx closes.
        VerdanApi api(std::make_unique<MemoryCredentialStore>(),
                      VerdanApi::Options{QUrl(QStringLiteral("https://127.0.0.1:%1").arg(port)),
                                         10s,
                                         {QSslCertificate(ca.caCertificatePem())}});
        // The order matters: the password has to be saved before a code is requested, and the wait
        // must end before the code is read from the file.
        blockingWait(api.savePassword(QStringLiteral("quelby"), password));
        blockingWait(api.emailMeACode());
        const QString code =
            QString::fromUtf8(readFile(state.filePath(QStringLiteral("last-code.txt")))).trimmed();
        blockingWait(api.signInWithCode(code));
        QStringList redeployable;
        const Overview first = blockingWait(api.overview());
        for (const AppInfo &app : first.apps()) {
            if (app.coolify())
                redeployable.append(app.slug());
        }
        // The loop takes a remainder by this list's size, which must not be zero.
        QVERIFY(!redeployable.isEmpty());

        // Each request goes out when nginx closes the connection of the last answer: from a
        // little before its timeout to a little after, a millisecond further each time.
        int refreshes = 0, redeploys = 0;
        QStringList failures;
        QList<double> refreshMs, redeployMs; // what each took, for the cost of a fresh connection
        QElapsedTimer clock;
        clock.start();
        // Both minimums must be met. One request in ten is a redeploy, so the loop ends after i =
        // 221, with 200 refreshes and 22 redeploys.
        for (int i = 0; refreshes < 200 || redeploys < 20; ++i) {
            // The wait runs from 285 to 315 ms and then starts over. As 31 and 10 share no factor,
            // redeploys move through the offsets as well: i = 5, 15, 25 and 35 wait 290, 300, 310
            // and 289 ms.
            QTest::qWait(keepAliveMs - 15 + i % 31);
            const bool redeploy = i % 10 == 5;
            QElapsedTimer took;
            took.start();
            try {
                // Redeploys take the apps in turn. A request that throws skips the append, so the
                // medians cover successes only.
                if (redeploy)
                    blockingWait(api.redeploy(redeployable.at(redeploys % redeployable.size())));
                else
                    blockingWait(api.overview());
                (redeploy ? redeployMs : refreshMs).append(took.nsecsElapsed() / 1e6);
            } catch (const VerdanException &e) {
                // A failure is noted and the loop goes on, so one run reports them all with their
                // iteration numbers.
                failures.append(QStringLiteral("#%1: %2").arg(i).arg(e.message));
            }
            // Attempts are counted, failed ones too, so the loop ends even if requests keep
            // failing.
            ++(redeploy ? redeploys : refreshes);
        }
        const qint64 elapsedMs = clock.elapsed();

        // What reached the service: every redeploy once.
        const QString served = service.output();
        // Counted from the service's own output, behind nginx: a redeploy sent twice makes this
        // exceed the attempts, a lost one makes it fall short.
        const int redeploysServed =
            int(served.count(QRegularExpression(QStringLiteral(" POST /api/redeploy/"))));
        const QByteArray access = readFile(prefix.filePath(QStringLiteral("access.log")));
        // This includes the sign-in requests and the first overview, so it is printed but not
        // compared with the loop's counts.
        const int throughFront = int(access.count("\n"));
        // Printed before the checks, so the figures appear even when the test fails.
        std::printf("nginx soak: %d refreshes and %d redeploys in %.1f s, each sent at nginx's "
                    "idle close (keepalive_timeout %d ms, sent %d to %d ms after the last "
                    "answer): %lld failures shown; %d redeploys reached the service; %d requests "
                    "through nginx\n",
                    refreshes, redeploys, elapsedMs / 1000.0, keepAliveMs, keepAliveMs - 15,
                    keepAliveMs + 15, qlonglong(failures.size()), redeploysServed, throughFront);
        // Takes its list by value, so sorting leaves the caller's order alone. An even count gives
        // the upper middle value, index 100 of 200; an empty list gives 0.
        const auto median = [](QList<double> values) {
            std::sort(values.begin(), values.end());
            return values.isEmpty() ? 0.0 : values.at(values.size() / 2);
        };
        std::printf("nginx soak: median refresh %.1f ms (a kept-alive connection when nginx has "
                    "not closed it), median redeploy %.1f ms (always a new connection and TLS "
                    "handshake)\n",
                    median(refreshMs), median(redeployMs));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QCOMPARE(redeploysServed, redeploys);
    }
};

// No window is needed, but the waits and the network calls need the event loop of the core
// application this macro creates.
QTEST_GUILESS_MAIN(NginxSoakTest)
#include "tst_nginxsoak.moc"
