// Opening an address through the system's handler, as the program does on Windows
// (QDesktopServices, which calls ShellExecute). The handler is a probe registered for the
// current user in the test's Wine prefix; it records the command line it was given.
#include "platformservices.h"
#include "urlopener.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <windows.h>

#include <stdexcept>

namespace {

// What the probe wrote for one run: the raw command line and the arguments.
struct ProbeRun {
    QString command;
    QStringList arguments;
};

QList<ProbeRun> probeRuns(const QString &log) {
    QFile file(log);
    QList<ProbeRun> runs;
    if (!file.open(QIODevice::ReadOnly))
        return runs;
    ProbeRun run;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QString text = QString::fromUtf8(line);
        if (text.startsWith(QLatin1String("command ")))
            run = {text.mid(8), {}};
        else if (text.startsWith(QLatin1String("argument ")))
            run.arguments << text.mid(9);
        else if (text == QLatin1String("end"))
            runs << run;
    }
    return runs;
}

// Wine 8 reads HKEY_CLASSES_ROOT from HKLM\Software\Classes alone: a handler registered
// under HKCU\Software\Classes, as a Windows user's own would be, is never seen (reg query
// HKCR\https gives winebrowser either way). The test's prefix is its own, so the machine's
// https handler is replaced there.
const wchar_t httpsCommandKey[] = L"Software\\Classes\\https\\shell\\open\\command";

QString defaultValue(HKEY root, const wchar_t *key) {
    wchar_t text[2048];
    DWORD size = sizeof text;
    if (RegGetValueW(root, key, nullptr, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return {};
    return QString::fromWCharArray(text);
}

// <root>\Software\Classes\<scheme>: a URL protocol whose open command is `command`.
bool registerHandler(HKEY machine, const QString &scheme, const QString &command) {
    const std::wstring key = (QStringLiteral("Software\\Classes\\") + scheme).toStdWString();
    HKEY root = nullptr;
    if (RegCreateKeyExW(machine, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &root, nullptr) != ERROR_SUCCESS)
        return false;
    const std::wstring description = L"URL:" + scheme.toStdWString();
    RegSetValueExW(root, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE *>(description.c_str()),
                   DWORD((description.size() + 1) * sizeof(wchar_t)));
    RegSetValueExW(root, L"URL Protocol", 0, REG_SZ, reinterpret_cast<const BYTE *>(L""),
                   sizeof(wchar_t));
    HKEY open = nullptr;
    const bool made = RegCreateKeyExW(root, L"shell\\open\\command", 0, nullptr, 0,
                                      KEY_ALL_ACCESS, nullptr, &open, nullptr) == ERROR_SUCCESS;
    RegCloseKey(root);
    if (!made)
        return false;
    const std::wstring text = command.toStdWString();
    const bool set = RegSetValueExW(open, nullptr, 0, REG_SZ,
                                    reinterpret_cast<const BYTE *>(text.c_str()),
                                    DWORD((text.size() + 1) * sizeof(wchar_t))) == ERROR_SUCCESS;
    RegCloseKey(open);
    return set;
}

} // namespace

class TestUrlOpenerWin : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QString log_;
    QString browser_; // Wine's own handler, put back at the end

    // The probe leaves after writing; ShellExecute does not wait for it.
    QList<ProbeRun> waitForRuns(int expected) {
        QList<ProbeRun> runs;
        QDeadlineTimer deadline(20000);
        while ((runs = probeRuns(log_)).size() < expected && !deadline.hasExpired())
            QTest::qWait(50);
        return runs;
    }

private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        log_ = folder_.filePath(QStringLiteral("probe.log"));
        qputenv("VERDAN_URL_PROBE_LOG", QDir::toNativeSeparators(log_).toUtf8());
        const QString probe = QDir::toNativeSeparators(QCoreApplication::applicationDirPath() +
                                                       QStringLiteral("/url_probe.exe"));
        QVERIFY(QFile::exists(probe));
        // Quoted as Windows registers browsers.
        const QString command = QLatin1Char('"') + probe + QStringLiteral("\" \"%1\"");
        browser_ = defaultValue(HKEY_LOCAL_MACHINE, httpsCommandKey);
        QVERIFY(registerHandler(HKEY_LOCAL_MACHINE, QStringLiteral("https"), command));
        // A scheme of some other program on the machine: the service has no business there.
        QVERIFY(registerHandler(HKEY_LOCAL_MACHINE, QStringLiteral("verdan-other"), command));
        registerPlatformServices();
    }
    void cleanupTestCase() {
        if (!browser_.isEmpty())
            registerHandler(HKEY_LOCAL_MACHINE, QStringLiteral("https"), browser_);
    }
    void init() { QFile::remove(log_); }

    // The address arrives as one argument, as it was: nothing in it can end the quoted argument
    // or start a command.
    void handsTheAddressToTheHandler_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("ampersands") << QStringLiteral("https://example.org/?a=1&b=2&&c");
        QTest::newRow("encoded quote, space and ampersands")
            << QStringLiteral("https://example.org/?q=%22%20&%20calc.exe%20&%20%22");
        QTest::newRow("cmd variables") << QStringLiteral("https://example.org/d?%25PATH%25");
        QTest::newRow("encoded non-ASCII") << QStringLiteral("https://example.org/caf%C3%A9");
    }
    void handsTheAddressToTheHandler() {
        QFETCH(QString, address);
        QVERIFY(UrlOpener::open(address));
        const QList<ProbeRun> runs = waitForRuns(1);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].arguments, QStringList{address});
    }

    // Only web addresses go to the shell: ShellExecute runs a program that a file address
    // names, and opens other schemes with whatever handler they have.
    void startsNoProgramForOtherSchemes_data() {
        QTest::addColumn<QString>("address");
        const QString probe = QUrl::fromLocalFile(QCoreApplication::applicationDirPath() +
                                                  QStringLiteral("/url_probe.exe"))
                                  .toString();
        QTest::newRow("file") << probe;
        QTest::newRow("file with a query") << probe + QStringLiteral("?x=1");
        QTest::newRow("another program's scheme") << QStringLiteral("verdan-other:run?x=1");
        QTest::newRow("UNC host") << QStringLiteral("file://127.0.0.1/c$/windows/system32/cmd.exe");
    }
    void startsNoProgramForOtherSchemes() {
        QFETCH(QString, address);
        const bool opened = UrlOpener::open(address);
        // A web address opened after it reaches the handler; by then a program the first had
        // started would have written too.
        const QString after = QStringLiteral("https://example.org/after");
        QVERIFY(UrlOpener::open(after));
        QList<ProbeRun> runs = waitForRuns(1);
        QTest::qWait(300);
        runs = probeRuns(log_);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].arguments, QStringList{after});
        QVERIFY(!opened);
    }

    void refusesWhatIsNotAUri_data() {
        QTest::addColumn<QString>("address");
        QTest::newRow("words") << QStringLiteral("not a uri");
        QTest::newRow("relative") << QStringLiteral("/a/b");
        QTest::newRow("empty") << QString();
        // Characters an address may not hold as they are; the shell never sees them.
        QTest::newRow("space") << QStringLiteral("https://example.org/a?b=c d");
        QTest::newRow("quote") << QStringLiteral("https://example.org/?q=\" & calc.exe & \"");
        QTest::newRow("cmd escapes") << QStringLiteral("https://example.org/^a|b<c>d");
        QTest::newRow("backslash before a quote") << QStringLiteral("https://example.org/x\\\"y");
    }
    void refusesWhatIsNotAUri() {
        QFETCH(QString, address);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, UrlOpener::open(address));
    }
};

QTEST_MAIN(TestUrlOpenerWin)
#include "tst_urlopener_win.moc"
