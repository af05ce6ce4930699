// The credential store as the program assembles it on Windows: makePlatformCredentialStore()
// in a probe that carries the application's version resource, its file under the roaming
// application data, protected with DPAPI for the current user.
#include "credentialstore.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

#include <windows.h>

#include <dpapi.h>
#include <shlobj.h>

namespace {

const int damagedKind = int(CredentialStoreError::Kind::Damaged); // as the probe prints it

// %APPDATA%\App Verdan\App Verdan Desktop\credentials.bin, found here on its own.
QString credentialFile() {
    PWSTR roaming = nullptr;
    if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming)))
        return {};
    // The string is a copy, so the buffer the shell allocated can be released before the path is
    // put together.
    const QString folder = QString::fromWCharArray(roaming);
    CoTaskMemFree(roaming);
    // This has to match the path the probe's store uses. If the two drift apart, init() no longer
    // clears the store and the tests open or damage the wrong file.
    return folder + QStringLiteral("\\App Verdan\\App Verdan Desktop\\credentials.bin");
}

// Returns nullopt when DPAPI refuses the blob. Empty entropy is passed as a null pointer, meaning
// none was used, so a blob from protect() opens only with the same entropy given here.
std::optional<QByteArray> unprotect(const QByteArray &blob, const QByteArray &entropy = {}) {
    DATA_BLOB in{DWORD(blob.size()), reinterpret_cast<BYTE *>(const_cast<char *>(blob.data()))};
    DATA_BLOB extra{DWORD(entropy.size()),
                    reinterpret_cast<BYTE *>(const_cast<char *>(entropy.data()))};
    DATA_BLOB out{};
    if (!CryptUnprotectData(&in, nullptr, entropy.isEmpty() ? nullptr : &extra, nullptr, nullptr,
                            0, &out))
        return std::nullopt;
    // DPAPI allocates the output itself. The bytes are copied out first, then its buffer goes back
    // through LocalFree.
    QByteArray plain(reinterpret_cast<const char *>(out.pbData), qsizetype(out.cbData));
    LocalFree(out.pbData);
    return plain;
}

// Counterpart of unprotect() that always mixes in the entropy. Failure gives an empty array, which
// the caller has to check for.
QByteArray protect(const QByteArray &plain, const QByteArray &entropy) {
    DATA_BLOB in{DWORD(plain.size()), reinterpret_cast<BYTE *>(const_cast<char *>(plain.data()))};
    DATA_BLOB extra{DWORD(entropy.size()),
                    reinterpret_cast<BYTE *>(const_cast<char *>(entropy.data()))};
    DATA_BLOB out{};
    if (!CryptProtectData(&in, nullptr, &extra, nullptr, nullptr, 0, &out))
        return {};
    QByteArray blob(reinterpret_cast<const char *>(out.pbData), qsizetype(out.cbData));
    LocalFree(out.pbData);
    return blob;
}

// Runs the probe with the arguments; its output lines.
QStringList probe(const QStringList &arguments) {
    QProcess process;
    process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/credential_probe.exe"),
                  arguments);
    // A probe that fails to start or runs past 60 seconds yields one explanatory line, so the
    // caller's comparison fails with the reason in view.
    if (!process.waitForFinished(60000))
        return {QStringLiteral("probe did not finish: ") + process.errorString()};
    // Trimming drops the carriage return of Windows line ends, and the empty piece after the last
    // newline is removed: "ok\r\nok\r\n" becomes "ok", "ok".
    QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n'));
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines;
}

// Replaces the whole content. Empty input counts as success, since 0 bytes written equals size 0,
// and leaves a zero-length file.
bool writeFile(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

class TestCredentialStoreWin : public QObject {
    Q_OBJECT

    QString file_;

private slots:
    void initTestCase() {
        file_ = credentialFile();
        QVERIFY(!file_.isEmpty());
    }
    // Qt Test calls this before each test function and each data row, so every one starts without
    // a stored file.
    void init() { QFile::remove(file_); }
    void cleanupTestCase() { QFile::remove(file_); }

    void survivesTheProcess() {
        // The space, quote and non-ASCII letter exercise command-line quoting, JSON escaping and
        // UTF-8 in one value.
        const QString password = QStringLiteral("p@ss w\"ord \u00fc");
        QCOMPARE(probe({QStringLiteral("write"), QStringLiteral("username"),
                        QStringLiteral("alice"), QStringLiteral("password"), password,
                        QStringLiteral("token"), QStringLiteral("t-1")}),
                 QStringList({"ok", "ok", "ok"}));
        // A later write of the first key keeps its place.
        QCOMPARE(probe({QStringLiteral("write"), QStringLiteral("username"), QStringLiteral("bob")}),
                 QStringList{"ok"});

        QFile file(file_);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file_));
        const QByteArray stored = file.readAll();
        file.close();
        QVERIFY(!stored.contains("bob"));
        // No entropy is given, so this also pins down that the store protects its file without
        // any.
        const std::optional<QByteArray> plain = unprotect(stored);
        QVERIFY(plain);
        // An exact byte comparison: it fixes the key order, the compact JSON form and the escaped
        // quote. The last letter is expected as UTF-8, the bytes C3 BC.
        QCOMPARE(*plain, QByteArray("{\"username\":\"bob\",\"password\":\"p@ss w\\\"ord ") +
                             QString(QChar(0xfc)).toUtf8() + "\",\"token\":\"t-1\"}");

        // A key that was never written answers "none" and is not an error.
        QCOMPARE(probe({QStringLiteral("read"), QStringLiteral("username"),
                        QStringLiteral("password"), QStringLiteral("token"),
                        QStringLiteral("other")}),
                 QStringList({"value username bob", "value password " + password,
                              "value token t-1", "none other"}));

        QCOMPARE(probe({QStringLiteral("remove-all")}), QStringList{"ok"});
        QVERIFY(!QFile::exists(file_));
        QCOMPARE(probe({QStringLiteral("read"), QStringLiteral("username")}),
                 QStringList{"none username"});
    }

    // Bytes the current user cannot unprotect are deleted on the first read, which fails.
    void unreadableFileIsDeleted_data() {
        QTest::addColumn<QByteArray>("bytes");
        QByteArray random(512, Qt::Uninitialized);
        // fillRange counts 32-bit words, so 512 bytes are 128 of them. A size that is not a
        // multiple of 4 would leave its tail uninitialized.
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(random.data()),
                                              random.size() / 4);
        QTest::newRow("random bytes") << random;
        // Wine keys DPAPI with one secret for every user: a blob made with other key material
        // stands in for one protected by another user.
        const QByteArray otherKey = protect(R"({"username":"mallory"})", "another user");
        // A failed protect() would otherwise silently turn this row into a second "empty" one.
        QVERIFY(!otherKey.isEmpty());
        QTest::newRow("other key material") << otherKey;
        // A file of no bytes counts as damaged, unlike a missing file, which reads as "none".
        QTest::newRow("empty") << QByteArray();
    }
    void unreadableFileIsDeleted() {
        QFETCH(QByteArray, bytes);
        // Writing through the store first creates its folder, which writeFile() would not do.
        QVERIFY(probe({QStringLiteral("write"), QStringLiteral("username"),
                       QStringLiteral("alice")}) == QStringList{"ok"});
        QVERIFY(writeFile(file_, bytes));

        const QStringList answer = probe({QStringLiteral("read"), QStringLiteral("username")});
        QCOMPARE(answer.size(), 1);
        // The space after the number keeps a kind such as 1 from matching 12. The message after it
        // is left open.
        QVERIFY2(answer[0].startsWith(QStringLiteral("error %1 ").arg(damagedKind)),
                 qPrintable(answer[0]));
        QVERIFY(!QFile::exists(file_));
        // With the damaged file gone, a new process sees an empty store, so the error is reported
        // only once.
        QCOMPARE(probe({QStringLiteral("read"), QStringLiteral("username")}),
                 QStringList{"none username"});
    }
};

QTEST_GUILESS_MAIN(TestCredentialStoreWin)
#include "tst_credentialstore_win.moc"
