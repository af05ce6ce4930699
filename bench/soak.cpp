// Soak: overview refreshes of the real DashboardState, one after another as fast as they
// complete, against the development service with network faults on 10 % of the requests
// (--chaos). Prints crashes, what the dashboard showed after each kind of fault, whether the
// service saw each request once, and resident memory after the warm-up (1,000 refreshes, or a
// tenth of a shorter run) and at the last refresh.
//   soak [REFRESHES=10000]
#include "blockingwait.h"
#include "dashboardstate.h"
#include "memorycredentialstore.h"
#include "startup_common.h"
#include "verdanapi.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <malloc.h> // malloc_trim

#include <cstdio>

using namespace std::chrono_literals;

namespace {

const QString password = QStringLiteral("soak-password");
constexpr double faultShare = 0.1;
constexpr auto limit = 500ms;   // the client's guarded-run limit in this run
constexpr auto slowAnswer = 1s; // a slow fault: past the limit

// The development service with its standard output in a file, read for the URL and the faults.
class Service {
public:
    ~Service() { stop(); }

    bool start(QStringList arguments, const QString &log) {
        log_ = log;
        process_.setStandardOutputFile(log);
        process_.start(QStringLiteral(DEV_SERVICE_PROGRAM),
                       arguments << QStringLiteral("--port") << QStringLiteral("0"));
        const QRegularExpression urlLine(QStringLiteral("^URL: (https://\\S+)$"),
                                         QRegularExpression::MultilineOption);
        const QDeadlineTimer deadline(20s);
        while (!deadline.hasExpired() && process_.state() != QProcess::NotRunning) {
            const auto match = urlLine.match(output());
            if (match.hasMatch()) {
                url_ = QUrl(match.captured(1));
                return true;
            }
            QThread::msleep(20);
        }
        return false;
    }

    void stop() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        process_.waitForFinished(5000);
    }

    bool running() const { return process_.state() == QProcess::Running; }
    QUrl url() const { return url_; }

    // What the service printed since the last call. Each line is flushed as it is printed, so
    // what the service logged before answering is here once the answer has arrived.
    QByteArray newOutput() {
        if (!reader_.isOpen()) {
            reader_.setFileName(log_);
            reader_.open(QIODevice::ReadOnly);
        }
        reader_.seek(read_);
        const QByteArray data = reader_.readAll();
        read_ += data.size();
        return data;
    }
    QString output() const {
        QFile file(log_);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

private:
    QProcess process_;
    QString log_;
    QUrl url_;
    QFile reader_;
    qint64 read_ = 0;
};

// Resident memory in KiB, as the figures print it.
long residentKib() {
    return long(residentMebibytes() * 1024);
}

// One refresh: the fault the service drew for its request, and what the dashboard showed after.
struct Refresh {
    qint8 fault = -1;    // index into faultNames; -1: the service never read the request
    qint8 sightings = 0; // requests of this refresh the service read: 1 unless sent again
    qint16 error = -1;   // index into the distinct error texts; -1: none
    bool kept = false;   // the last good overview is still there, whole
};

// Chaos::name() of the development service, in its order.
const QStringList faultNames = {"ok",  "drop-before", "drop-after", "cut-short",
                                "5xx", "slow",        "malformed",  "nested"};

} // namespace

int main(int argc, char *argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int refreshes = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir state;
    const QString statePath = state.filePath(QStringLiteral("service"));

    // Sign in against a calm service; the token outlives its restart.
    QString token;
    {
        Service calm;
        if (!calm.start({"--password", password, "--state", statePath},
                        state.filePath(QStringLiteral("calm.log")))) {
            std::fprintf(stderr, "soak: the development service did not start\n");
            return 1;
        }
        VerdanApi signer(
            std::make_unique<MemoryCredentialStore>(),
            VerdanApi::Options{calm.url(), 20s, QSslCertificate::fromPath(statePath + "/ca.pem")});
        try {
            blockingWait(signer.savePassword(QStringLiteral("quelby"), password));
            blockingWait(signer.emailMeACode());
            QFile code(statePath + QStringLiteral("/last-code.txt"));
            code.open(QIODevice::ReadOnly);
            blockingWait(signer.signInWithCode(QString::fromLatin1(code.readAll().trimmed())));
        } catch (const VerdanException &e) {
            std::fprintf(stderr, "soak: sign-in failed: %s\n", e.what());
            return 1;
        }
        token = *signer.token();
    }

    Service service;
    if (!service.start({"--password", password, "--state", statePath, "--chaos",
                        QString::number(faultShare), "--chaos-slow-ms",
                        QString::number(std::chrono::milliseconds(slowAnswer).count()), "--seed",
                        "7"},
                       state.filePath(QStringLiteral("chaos.log")))) {
        std::fprintf(stderr, "soak: the development service did not start with faults\n");
        return 1;
    }
    auto store = std::make_unique<MemoryCredentialStore>();
    store->entries = {{"username", "quelby"}, {"password", password}, {"token", token}};
    VerdanApi api(
        std::move(store),
        VerdanApi::Options{service.url(), limit, QSslCertificate::fromPath(statePath + "/ca.pem")});
    blockingWait(api.load());
    DashboardState dashboard;
    dashboard.setApi(&api);

    std::vector<Refresh> runs;
    runs.reserve(std::size_t(refreshes));
    QStringList errors;
    int goodApps = -1;
    const int warmedUp = std::min(1000, std::max(1, refreshes / 10));
    long rssWarm = -1;
    long rssAtEnd = -1;
    // At each checkpoint: resident memory, heap in use, and resident memory once the allocator
    // has handed its free pages back (which the next refreshes may take again).
    struct Checkpoint {
        int refreshes;
        long rss;
        long heap;
        long trimmed;
    };
    std::vector<Checkpoint> checkpoints;
    QEventLoop loop;
    QObject::connect(&dashboard, &DashboardState::pullRefreshingChanged, &loop, [&] {
        if (!dashboard.pullRefreshing())
            loop.quit();
    });
    // "#N GET /api/overview: fault", printed as the service reads each request.
    const QRegularExpression faultLine(QStringLiteral("^#\\d+ GET /api/overview: (\\S+)$"),
                                       QRegularExpression::MultilineOption);
    service.newOutput(); // the banner
    const auto started = std::chrono::steady_clock::now();
    for (int i = 1; i <= refreshes; ++i) {
        dashboard.pullRefresh();
        if (dashboard.pullRefreshing())
            loop.exec();
        Refresh run;
        for (auto it = faultLine.globalMatch(QString::fromUtf8(service.newOutput()));
             it.hasNext();) {
            run.fault = qint8(faultNames.indexOf(it.next().captured(1)));
            ++run.sightings;
        }
        if (dashboard.hasError()) {
            if (!errors.contains(dashboard.error()))
                errors.append(dashboard.error());
            run.error = qint16(errors.indexOf(dashboard.error()));
        } else if (dashboard.hasOverview() && goodApps < 0) {
            goodApps = dashboard.appCount();
        }
        run.kept = dashboard.hasOverview() && dashboard.appCount() == goodApps;
        runs.push_back(run);
        // Both read before any trim below, so that they compare alike.
        if (i == warmedUp)
            rssWarm = residentKib();
        if (i == refreshes)
            rssAtEnd = residentKib();
        if (i % std::max(1, refreshes / 10) == 0 || i == warmedUp) {
            Checkpoint c{i, residentKib(), long(heapInUseKibibytes()), 0};
            malloc_trim(0);
            c.trimmed = residentKib();
            checkpoints.push_back(c);
        }
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const bool serviceAlive = service.running();
    service.stop();

    const auto describe = [&](const Refresh &r) {
        const QString error = r.error < 0 ? QStringLiteral("no error")
                                          : QStringLiteral("\"%1\"").arg(errors[r.error]);
        return error + (r.kept ? QStringLiteral(", overview kept")
                               : QStringLiteral(", overview missing or changed"));
    };
    // Per fault: what the dashboard showed after the refresh that met it. An idle connection
    // closed after an answer shows on the next refresh, which meets the closed connection.
    QMap<QString, QMap<QString, int>> outcomes;
    int sentAgain = 0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Refresh &run = runs[i];
        sentAgain += run.sightings > 1;
        if (run.fault < 0) {
            ++outcomes[QStringLiteral("(not read by the service)")][describe(run)];
        } else if (run.fault == 1) {
            if (i + 1 < runs.size())
                ++outcomes[QStringLiteral("drop-before: next refresh")][describe(runs[i + 1])];
        } else if (run.fault > 1) {
            ++outcomes[faultNames[run.fault]][describe(run)];
        }
    }

    std::printf("soak: %d refreshes of DashboardState in %.1f s (%.0f/s), faults on %.0f %% of "
                "requests, client limit %lld ms, slow answers %lld ms\n",
                refreshes, seconds, refreshes / seconds, faultShare * 100,
                static_cast<long long>(limit.count()),
                static_cast<long long>(std::chrono::milliseconds(slowAnswer).count()));
    std::printf("crashes: 0 (the run reached its end; service %s)\n",
                serviceAlive ? "still running" : "NOT RUNNING");
    std::printf("refreshes whose request the service read more than once: %d\n", sentAgain);
    std::printf("apps in a good overview: %d\n", goodApps);
    for (auto fault = outcomes.cbegin(); fault != outcomes.cend(); ++fault) {
        for (auto state = fault->cbegin(); state != fault->cend(); ++state)
            std::printf("  %-26s %5d x  %s\n", qPrintable(fault.key()), state.value(),
                        qPrintable(state.key()));
    }
    std::printf("memory after N refreshes, KiB: resident, heap in use, resident after trim\n");
    for (const Checkpoint &c : checkpoints)
        std::printf("  %6d  %7ld  %6ld  %7ld\n", c.refreshes, c.rss, c.heap, c.trimmed);
    std::printf("RSS: %ld KiB at %d, %ld KiB at %d refreshes: %+.2f %%\n", rssWarm, warmedUp,
                rssAtEnd, refreshes, 100.0 * double(rssAtEnd - rssWarm) / double(rssWarm));
    return 0;
}
