// One running copy per user: later starts hand their launch over to it and leave, whatever
// was left behind by a crash, however many start at once and however a peer misbehaves.
#include <QLocalSocket>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Must match the id that instance_probe.cpp gives its SingleInstance, since socketPath() derives
// from it the socket that the tests bind and connect to themselves.
const QString probeId = QStringLiteral("com.appverdan.AppVerdan.Probe");

// A null member leaves its environment variable unset in environment().
struct Launch {
    QByteArray token;
    QByteArray startupId;
};

} // namespace

class TestSingleInstance : public QObject {
    Q_OBJECT
private:
    QTemporaryDir scratch_;
    // Holding pointers keeps the QProcess addresses returned by start() valid while the vector
    // grows; cleanup() ends their life.
    std::vector<std::unique_ptr<QProcess>> probes_;

    QString runtimeDir() const { return scratch_.filePath(QStringLiteral("runtime")); }
    QString socketPath() const { return runtimeDir() + '/' + probeId + ".instance"; }

    QProcessEnvironment environment(const Launch &launch = {}) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtimeDir());
        // Activation values inherited from the session running the tests would otherwise reach the
        // probes and show up in their "activated" lines.
        env.remove("XDG_ACTIVATION_TOKEN");
        env.remove("DESKTOP_STARTUP_ID");
        if (!launch.token.isNull())
            env.insert("XDG_ACTIVATION_TOKEN", QString::fromLatin1(launch.token));
        if (!launch.startupId.isNull())
            env.insert("DESKTOP_STARTUP_ID", QString::fromLatin1(launch.startupId));
        return env;
    }

    QProcess *start(const QProcessEnvironment &env, const QStringList &args = {}) {
        auto probe = std::make_unique<QProcess>();
        probe->setProcessEnvironment(env);
        probe->start(QStringLiteral(INSTANCE_PROBE), args);
        probes_.push_back(std::move(probe));
        return probes_.back().get();
    }

    // Returns an empty array when the probe ends or stays silent for 10 seconds. Trimming also
    // removes trailing spaces, so an activation with both fields empty reads as plain "activated".
    static QByteArray nextLine(QProcess *probe) {
        while (!probe->canReadLine())
            if (!probe->waitForReadyRead(10000))
                return {};
        return probe->readLine().trimmed();
    }

    // A started probe that became the running copy.
    QProcess *startPrimary(const QProcessEnvironment &env) {
        QProcess *probe = start(env);
        const QByteArray role = nextLine(probe);
        // The probe prints "primary" only after listen() succeeded, so later starts can connect as
        // soon as this returns.
        return role == "primary" ? probe : nullptr;
    }

    // Runs a probe to its end; its first line and exit code.
    std::pair<QByteArray, int> runToEnd(const QProcessEnvironment &env,
                                        const QStringList &args = {}) {
        QProcess *probe = start(env, args);
        // claim() hands its default of 5000 ms to up to three waits in turn (hand-over, lock,
        // hand-over), 15 seconds together, which still fits in this limit.
        if (!probe->waitForFinished(20000))
            return {"still running", -1};
        return {probe->readLine().trimmed(), probe->exitCode()};
    }

private slots:
    void init() {
        QVERIFY(scratch_.isValid());
        QDir(runtimeDir()).removeRecursively();
        QVERIFY(QDir().mkpath(runtimeDir()));
        // Owner-only access, as the XDG specification demands of a runtime folder.
        QFile::setPermissions(runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void cleanup() {
        for (auto &probe : probes_) {
            // End of input makes a running copy's read() return 0, on which it quits by itself.
            // For a probe that has already ended, waitForFinished() returns false and kill() has
            // nothing to do.
            probe->closeWriteChannel();
            if (!probe->waitForFinished(10000))
                probe->kill();
        }
        probes_.clear();
    }

    void laterStartHandsItsLaunchToTheRunningCopy_data() {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QByteArray>("startupId");
        QTest::addColumn<QByteArray>("received");
        QTest::newRow("nothing from the launcher")
            << QByteArray() << QByteArray() << QByteArray("activated");
        QTest::newRow("Wayland token")
            << QByteArray("kwin-42") << QByteArray() << QByteArray("activated kwin-42");
        // The expected line has two spaces because the probe prints the empty token between them.
        QTest::newRow("X11 startup id")
            << QByteArray() << QByteArray("gnome-shell-1-host-app-verdan-2_TIME4242")
            << QByteArray("activated  gnome-shell-1-host-app-verdan-2_TIME4242");
        QTest::newRow("both") << QByteArray("tok") << QByteArray("id_TIME7")
                              << QByteArray("activated tok id_TIME7");
        // The exchange separates its fields with spaces, so a token with a space in it would turn
        // three words into four. Both values must arrive empty.
        QTest::newRow("unprintable tokens dropped")
            << QByteArray("two words") << QByteArray("id\x01x") << QByteArray("activated");
    }
    void laterStartHandsItsLaunchToTheRunningCopy() {
        QFETCH(QByteArray, token);
        QFETCH(QByteArray, startupId);
        QFETCH(QByteArray, received);
        QProcess *first = startPrimary(environment());
        QVERIFY(first);

        const auto [role, code] = runToEnd(environment({token, startupId}));
        QCOMPARE(role, QByteArray("secondary"));
        QCOMPARE(code, 0);
        // The running copy answers "ok" before it emits the activation, so the later start may be
        // gone before this line is printed; nextLine() waits for it.
        QCOMPARE(nextLine(first), received);
        QCOMPARE(first->state(), QProcess::Running);
    }

    void socketLeftByACrashIsTakenOver() {
        QProcess *crashed = startPrimary(environment());
        QVERIFY(crashed);
        // kill() sends SIGKILL, so no destructor removes the socket file. The check below makes
        // sure the file really is left over before the next start has to deal with it.
        crashed->kill();
        QVERIFY(crashed->waitForFinished(10000));
        QVERIFY(QFileInfo::exists(socketPath()));

        QProcess *next = startPrimary(environment());
        QVERIFY(next);
        QCOMPARE(runToEnd(environment()).first, QByteArray("secondary"));
        QCOMPARE(nextLine(next), QByteArray("activated"));
    }

    void simultaneousStartsEndWithOneRunningCopy() {
        constexpr int starts = 5;
        QList<QProcess *> racers;
        // Started without waiting for any role, so that the claims overlap.
        for (int i = 0; i < starts; ++i)
            racers << start(environment({QByteArray("racer-") + QByteArray::number(i), {}}));
        QList<QByteArray> roles;
        QProcess *primary = nullptr;
        for (QProcess *racer : racers) {
            roles << nextLine(racer);
            if (roles.last() == "primary")
                primary = racer;
        }
        QCOMPARE(roles.count("primary"), 1);
        QCOMPARE(roles.count("secondary"), starts - 1);
        // The order in which the losers hand over is not fixed, so only the prefix is compared;
        // with five starts, four activations must arrive.
        for (int i = 0; i < starts - 1; ++i)
            QVERIFY(nextLine(primary).startsWith("activated racer-"));
    }

    // A copy that holds the name but never answers must not be bypassed: a second writer of
    // the credential file is what the guard is there to prevent.
    void silentRunningCopyIsNotBypassed() {
        // Listens but never calls accept(): the kernel still completes the probe's connection from
        // the backlog, and the probe then waits for a greeting that does not come.
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(socketPath());
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        QCOMPARE(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(listen(listener, 4), 0);

        // The argument is the probe's answer timeout in milliseconds, which spares the test the
        // default 5 seconds.
        const auto [role, code] = runToEnd(environment(), {QStringLiteral("300")});
        close(listener);
        QCOMPARE(role, QByteArray("unanswered"));
        QCOMPARE(code, 1);
    }

    void misbehavingPeersDoNotStopLaterStarts() {
        QProcess *first = startPrimary(environment());
        QVERIFY(first);

        QLocalSocket flood;
        flood.connectToServer(socketPath());
        QVERIFY(flood.waitForConnected(10000));
        // 5000 bytes without a line end exceed the 2048 that serve() lets pile up, so it aborts
        // the connection.
        flood.write(QByteArray(5000, 'x'));
        QSignalSpy dropped(&flood, &QLocalSocket::disconnected);
        QVERIFY(dropped.wait(10000));

        QLocalSocket nonsense;
        nonsense.connectToServer(socketPath());
        QVERIFY(nonsense.waitForConnected(10000));
        // A complete line, but of two words and not starting with "activate", so it is refused
        // without an "ok".
        nonsense.write("raise everything\n");
        QSignalSpy refused(&nonsense, &QLocalSocket::disconnected);
        QVERIFY(refused.wait(10000));

        QLocalSocket silent; // says nothing while the next start is served
        silent.connectToServer(socketPath());
        QVERIFY(silent.waitForConnected(10000));

        QCOMPARE(runToEnd(environment({"after", {}})).first, QByteArray("secondary"));
        // Being the first activation printed, this also shows that neither the flood nor the
        // nonsense raised one.
        QCOMPARE(nextLine(first), QByteArray("activated after"));
    }

    void withoutRuntimeFolderAPrivateTemporaryFolderServes() {
        QProcessEnvironment env = environment();
        env.remove("XDG_RUNTIME_DIR");
        const QString temp = scratch_.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(temp));
        env.insert("TMPDIR", temp);

        QProcess *first = startPrimary(env);
        QVERIFY(first);
        const QString folder = temp + QStringLiteral("/app-verdan-%1").arg(getuid());
        struct stat info {};
        QCOMPARE(stat(QFile::encodeName(folder).constData(), &info), 0);
        // The mask strips the file type bits, leaving the permissions to be compared exactly.
        QCOMPARE(info.st_mode & 0777, 0700u);
        QCOMPARE(runToEnd(env).first, QByteArray("secondary"));
        QCOMPARE(nextLine(first), QByteArray("activated"));
    }

    void sharedTemporaryFolderIsNotTrusted() {
        QProcessEnvironment env = environment();
        env.remove("XDG_RUNTIME_DIR");
        const QString temp = scratch_.filePath(QStringLiteral("tmp-shared"));
        const QString folder = temp + QStringLiteral("/app-verdan-%1").arg(getuid());
        QVERIFY(QDir().mkpath(folder));
        // Set explicitly because the umask may have narrowed the mode mkpath() created the folder
        // with.
        QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0777), 0);
        env.insert("TMPDIR", temp);

        const auto [role, code] = runToEnd(env);
        // The probe appends the text of problem() to the role, hence only the prefix is checked.
        QVERIFY2(role.startsWith("unguarded"), role.constData());
        QCOMPARE(code, 2);
    }
};

// Provides a QCoreApplication, whose event loop the signal spies need, without requiring a
// display.
QTEST_GUILESS_MAIN(TestSingleInstance)
#include "tst_singleinstance.moc"
