// One running copy per user on Windows, with real processes: the probe claims the instance
// over the named pipe and the lock file of the real guard.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QUuid>

#include <windows.h>

#include <memory>
#include <vector>

class TestSingleInstanceWin : public QObject {
    Q_OBJECT

    QString appId_;
    std::vector<std::unique_ptr<QProcess>> probes_;

    QProcess *start(const QByteArray &token = {}, const QByteArray &startupId = {}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("XDG_ACTIVATION_TOKEN"));
        env.remove(QStringLiteral("DESKTOP_STARTUP_ID"));
        if (!token.isEmpty())
            env.insert(QStringLiteral("XDG_ACTIVATION_TOKEN"), QString::fromLatin1(token));
        if (!startupId.isEmpty())
            env.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QString::fromLatin1(startupId));
        auto probe = std::make_unique<QProcess>();
        probe->setProcessEnvironment(env);
        probe->start(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/instance_probe_win.exe"),
                     {appId_});
        probes_.push_back(std::move(probe));
        return probes_.back().get();
    }

    static QByteArray nextLine(QProcess *probe) {
        while (!probe->canReadLine())
            if (!probe->waitForReadyRead(20000))
                return {};
        return probe->readLine().trimmed();
    }

    // The role line and, for a later start, the foreground right it passed on.
    static QByteArray role(QProcess *probe, QByteArray *allowed = nullptr) {
        QByteArray line = nextLine(probe);
        if (line.startsWith("allowed ")) {
            if (allowed)
                *allowed = line.mid(8);
            line = nextLine(probe);
        }
        return line;
    }

    static QByteArray primaryLine(QProcess *probe) {
        return "primary " + QByteArray::number(probe->processId());
    }

    static bool finished(QProcess *probe, int exitCode) {
        // waitForFinished() is false for a process already seen to end.
        const bool ended =
            probe->state() == QProcess::NotRunning || probe->waitForFinished(20000);
        if (ended && probe->exitStatus() == QProcess::NormalExit && probe->exitCode() == exitCode)
            return true;
        qWarning("probe: ended %d, status %d, exit code %d, output \"%s\"", ended,
                 int(probe->exitStatus()), probe->exitCode(), probe->readAll().constData());
        return false;
    }

    QString lockPath() const { return QDir::tempPath() + QLatin1Char('/') + appId_ + ".lock"; }

private slots:
    // Each test has a name of its own, so that none meets what another left behind.
    void init() { appId_ = "com.appverdan.AppVerdan.Probe." + QUuid::createUuid().toString(QUuid::Id128); }
    void cleanup() {
        for (auto &probe : probes_) {
            probe->closeWriteChannel();
            if (!probe->waitForFinished(10000))
                probe->kill();
            probe->waitForFinished(10000);
        }
        probes_.clear();
        QFile::remove(lockPath());
    }

    void laterStartHandsOver() {
        QProcess *first = start();
        QCOMPARE(role(first), primaryLine(first));

        QByteArray allowed;
        QProcess *second = start("token-1", "startup-1");
        QCOMPARE(role(second, &allowed), QByteArray("secondary"));
        QCOMPARE(allowed, QByteArray::number(first->processId()));
        QVERIFY(finished(second, 0));
        QCOMPARE(nextLine(first), QByteArray("activated [token-1] [startup-1]"));

        // And again: the running copy goes on listening after the first request.
        QProcess *third = start();
        QCOMPARE(role(third), QByteArray("secondary"));
        QVERIFY(finished(third, 0));
        QCOMPARE(nextLine(first), QByteArray("activated [] []"));
    }

    void simultaneousStartsGiveOnePrimary_data() {
        QTest::addColumn<int>("starts");
        QTest::newRow("two") << 2;
        QTest::newRow("five") << 5;
        QTest::newRow("eight") << 8;
    }
    void simultaneousStartsGiveOnePrimary() {
        QFETCH(int, starts);
        QList<QProcess *> started;
        for (int i = 0; i < starts; ++i)
            started << start(QByteArray("token-") + QByteArray::number(i));
        QProcess *primary = nullptr;
        for (QProcess *probe : started) {
            const QByteArray line = role(probe);
            if (line.startsWith("primary ")) {
                QVERIFY2(!primary, "two primaries");
                QCOMPARE(line, primaryLine(probe));
                primary = probe;
            } else {
                QCOMPARE(line, QByteArray("secondary"));
                QVERIFY(finished(probe, 0));
            }
        }
        QVERIFY(primary);
        QStringList activations;
        for (int i = 1; i < starts; ++i)
            activations << QString::fromLatin1(nextLine(primary));
        for (QProcess *probe : started) {
            if (probe != primary)
                QVERIFY(activations.contains(QStringLiteral("activated [token-%1] []")
                                                 .arg(started.indexOf(probe))));
        }
    }

    // Killed the way a crash or the task manager ends it: nothing of it blocks the next start.
    void killedCopyLeavesNothingBehind() {
        QProcess *first = start();
        QCOMPARE(role(first), primaryLine(first));
        QVERIFY(QFile::exists(lockPath()));
        first->kill(); // TerminateProcess
        QVERIFY(first->waitForFinished(20000));
        QCOMPARE(first->exitStatus(), QProcess::CrashExit);

        QProcess *next = start();
        QCOMPARE(role(next), primaryLine(next));
        QProcess *later = start("after-kill");
        QCOMPARE(role(later), QByteArray("secondary"));
        QCOMPARE(nextLine(next), QByteArray("activated [after-kill] []"));
    }

    // A start killed between taking the lock and listening: the next start must not find the
    // lock taken.
    void lockOfAKilledStartIsFree() {
        const std::wstring path = lockPath().toStdWString();
        // As a start holds it before it listens: open with no sharing, in a process that is
        // then killed. The holder is a probe of another name, given the handle at its start.
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_TEMPORARY, nullptr);
        QVERIFY(file != INVALID_HANDLE_VALUE);
        QVERIFY(SetHandleInformation(file, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT));
        QProcess holder;
        holder.setCreateProcessArgumentsModifier(
            [](QProcess::CreateProcessArguments *arguments) { arguments->inheritHandles = TRUE; });
        holder.start(QCoreApplication::applicationDirPath() +
                         QStringLiteral("/instance_probe_win.exe"),
                     {appId_ + QStringLiteral(".holder")});
        QVERIFY(holder.waitForStarted(20000));
        CloseHandle(file); // only the holder has it now
        QCOMPARE(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
                 INVALID_HANDLE_VALUE);
        QCOMPARE(GetLastError(), DWORD(ERROR_SHARING_VIOLATION));
        holder.kill();
        QVERIFY(holder.waitForFinished(20000));

        QProcess *next = start();
        QCOMPARE(role(next), primaryLine(next));
    }
};

QTEST_GUILESS_MAIN(TestSingleInstanceWin)
#include "tst_singleinstance_win.moc"
