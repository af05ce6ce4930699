// An unreachable Secret Service is not damage: operations fail with a reason, the file stays.
#include "filecredentialstore.h"
#include "secretserviceprotector.h"
#include "settle.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestSecretServiceUnavailable : public QObject {
    Q_OBJECT
private slots:
    // Runs before the first test and thus before the session bus is used, as a connection already
    // open would not follow the variable. Nothing restores it, so the whole process stays without
    // a bus.
    void initTestCase() {
        // Point every D-Bus client of this process at a bus that does not exist.
        qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/verdan-test-bus");
    }

    void failsWithoutTouchingTheFile_data() {
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("read of an existing file") << true;
        QTest::newRow("first write") << false;
    }

    void failsWithoutTouchingTheFile() {
        QFETCH(bool, fileExists);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("credentials.bin"));
        // Filler that no store has written. It serves as a marker: a store that took the failure
        // for damage would delete it.
        const QByteArray sealed(64, '\x01');
        if (fileExists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(sealed);
        }

        // The closure copies the path, so a lookup does not depend on this function's local
        // variable.
        FileCredentialStore store(std::make_unique<SecretServiceProtector>(
                                      QString::fromLatin1(SecretServiceProtector::defaultService),
                                      QStringLiteral("credential-file-key-test")),
                                  [path] { return path; });
        // Both directions need the key: the read to open the file, the write to seal a first one.
        const Settled result =
            fileExists ? waitSettled(store.read("token")) : waitSettled(store.write("token", "t"));
        QCOMPARE(result.error, unavailable);
        QVERIFY2(result.message.contains(QStringLiteral("Secret Service")),
                 qPrintable(result.message));
        // Works both ways: an existing file is still there, and a failed first write has not left
        // one behind.
        QCOMPARE(QFile::exists(path), fileExists);
        if (fileExists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), sealed);
        }
    }
};

QTEST_GUILESS_MAIN(TestSecretServiceUnavailable)
#include "tst_secretserviceunavailable.moc"
