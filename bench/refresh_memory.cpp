// The real window, signed in with many apps, refreshing over and over: resident memory and the
// heap in use at checkpoints, to tell a leak (heap in use keeps growing) from the allocator
// settling (resident memory grows, heap in use does not). The service runs in a child process
// (this program again with --serve), so that only the client's memory is measured.
//
//   refresh_memory [--apps 200] [--refreshes 3000] [--every 500]
//
// Each answer differs from the one before (response times, the newest usage sample), as the
// real service's do from minute to minute. Refreshes follow one another as soon as each one
// has been applied.
#include "startup_common.h"

#include "clientwindow.h"
#include "memorycredentialstore.h"
#include "scriptedhttpsserver.h"
#include "applicationsettings.h"
#include "dashboardstate.h"
#include "syntheticoverview.h"
#include "verdanapi.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QTest>

#include <cstdio>

namespace {

// The synthetic overview with answer times that change at every round, as a live service's do.
QByteArray overviewDocument(const nlohmann::json &base, int round) {
    nlohmann::json document = base;
    int i = 0;
    for (nlohmann::json &app : document["apps"]) {
        if (app.contains("status") && app["status"].contains("ms"))
            app["status"]["ms"] = 40 + (i * 7 + round * 13) % 400;
        ++i;
    }
    nlohmann::json &samples = document["server"]["samples"];
    if (!samples.empty())
        samples.back()[1] = 40.0 + round % 20;
    return QByteArray::fromStdString(document.dump());
}

// The service: prints its address and the CA's PEM, then answers until stdin closes.
int serve(int apps) {
    ScriptedHttpsServer server;
    const nlohmann::json base = syntheticOverview(apps);
    int round = 0;
    server.setHandler([&base, &round](const RecordedRequest &) {
        return ScriptedAnswer::json(200, overviewDocument(base, round++));
    });
    std::printf("%s\n%s", server.baseUrl().toString().toUtf8().constData(),
                server.ca().caCertificatePem().constData());
    std::fflush(stdout);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, &QCoreApplication::quit);
    return qApp->exec();
}

} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    applyApplicationSettings();
    QCommandLineParser options;
    options.addOption({"apps", "Apps in the overview.", "n", "200"});
    options.addOption({"refreshes", "Refreshes in all.", "n", "3000"});
    options.addOption({"every", "Refreshes between two lines of figures.", "n", "500"});
    options.addOption({"serve", "Run the service side (internal)."});
    options.process(app);
    const int apps = options.value("apps").toInt();
    if (options.isSet("serve"))
        return serve(apps);

    QProcess service;
    service.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--serve"), QStringLiteral("--apps"), QString::number(apps)});
    if (!service.waitForReadyRead(20000))
        return 1;
    if (!QTest::qWaitFor([&] { return service.peek(1 << 20).contains("END CERTIFICATE"); },
                         20000))
        return 1;
    const QByteArray url = service.readLine().trimmed();
    const QList<QSslCertificate> ca = QSslCertificate::fromData(service.readAll(), QSsl::Pem);

    auto store = std::make_unique<MemoryCredentialStore>();
    store->entries = {{"username", "quelby"}, {"password", "pw"}, {"token", "tok"}};
    VerdanApi api(std::move(store), VerdanApi::Options{QUrl(QString::fromLatin1(url)),
                                                       std::chrono::seconds(20), ca});
    ClientWindow client(api);
    if (!client.window() || !client.waitFor(QStringLiteral("dashboard"), 20000))
        return 2;
    client.window()->resize(1200, 900);
    auto *state = client.window()->findChild<DashboardState *>();
    if (!state || !QTest::qWaitFor([&] { return state->hasOverview(); }, 20000))
        return 3;

    const int refreshes = options.value("refreshes").toInt();
    const int every = std::max(1, options.value("every").toInt());
    int applied = 0;
    QObject::connect(state, &DashboardState::overviewChanged, [&] { ++applied; });
    std::printf("apps=%d\n%10s %10s %14s\n", apps, "refreshes", "rss_kib", "heap_in_use_kib");
    for (int done = 0; done <= refreshes; ++done) {
        if (done % every == 0) {
            QTest::qWait(50); // let the window draw the newest state
            std::printf("%10d %10.0f %14.0f\n", done, residentMebibytes() * 1024,
                        heapInUseKibibytes());
            std::fflush(stdout);
        }
        if (done == refreshes)
            break;
        state->refresh();
        if (!QTest::qWaitFor([&] { return applied > done; }, 20000) || state->hasError())
            return 4;
    }
    service.closeWriteChannel();
    service.waitForFinished(5000);
    return 0;
}
