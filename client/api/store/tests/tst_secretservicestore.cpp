// The Linux credential store against a real Secret Service (skipped when none is reachable).
// Uses its own key name so that it never touches the program's real key.
#include "filecredentialstore.h"
#include "linuxcredentialpath.h"
#include "privatekeyring.h"
#include "secretserviceprotector.h"
#include "settle.h"
#include "threadedcredentialstore.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <qt6keychain/keychain.h>

#include <sys/stat.h>

namespace {

const QString service = QString::fromLatin1(SecretServiceProtector::defaultService);

// A service that is not running but can be activated counts as reachable, since the bus starts it
// on first use. The connection is checked first because both queries go through it.
bool secretServiceReachable() {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return false;
    const QString name = QStringLiteral("org.freedesktop.secrets");
    return bus.interface()->isServiceRegistered(name).value() ||
           bus.interface()->activatableServiceNames().value().contains(name);
}

// The file type bits are masked off, so the result compares directly with 0600 or 0700. A failed
// stat gives -1.
int modeOf(const QString &path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

// Returns nothing itself and leaves the outcome in the shared error, which the caller reads once
// the task is done.
QCoro::Task<> deleteKeyThere(QString keyName, std::shared_ptr<QKeychain::Error> error) {
    QKeychain::DeletePasswordJob job(service);
    // The job is a local in the coroutine's frame. With auto-delete on, the library would delete
    // it a second time.
    job.setAutoDelete(false);
    job.setKey(keyName);
    // Made before start(), so that the signal is already being listened for when the job finishes.
    auto finished = qCoro(&job, &QKeychain::Job::finished);
    job.start();
    co_await std::move(finished);
    *error = job.error();
}

// On the stores' thread, as every use of the keychain library in the process must be.
QCoro::Task<QKeychain::Error> deleteKey(QString keyName) {
    // Starts as OtherError, so an outcome that was never filled in cannot be taken for success.
    auto error = std::make_shared<QKeychain::Error>(QKeychain::OtherError);
    // Made before the co_await: g++ 12 destroys a closure made in an awaited expression twice.
    auto deleted = ThreadedCredentialStore::runOnStoreThread(
        [keyName, error] { return deleteKeyThere(keyName, error); });
    co_await std::move(deleted);
    co_return *error;
}

} // namespace

class TestSecretServiceStore : public QObject {
    Q_OBJECT
private:
    // The process id keeps test runs at the same time from sharing, or deleting, each other's key.
    const QString keyName =
        QStringLiteral("credential-file-key-test-%1").arg(QCoreApplication::applicationPid());
    std::unique_ptr<QTemporaryDir> dataHome;
    QString path;

    // As the program runs it: on the credential stores' thread.
    std::unique_ptr<CredentialStore> makeStore() {
        // The closure holds its own copy of keyName and no pointer to the test, since the store is
        // made on another thread.
        return std::make_unique<ThreadedCredentialStore>(
            [keyName = keyName]() -> std::unique_ptr<CredentialStore> {
                return std::make_unique<FileCredentialStore>(
                    std::make_unique<SecretServiceProtector>(service, keyName),
                    &linuxCredentialFilePath);
            });
    }

    QByteArray fileBytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase() {
        // A skip in initTestCase skips the whole class, so the tests below can take a service for
        // granted.
        if (!secretServiceReachable())
            QSKIP("no Secret Service (org.freedesktop.secrets) on the session bus; run under "
                  "dbus-run-session with gnome-keyring-daemon --unlock --components=secrets");
    }

    void init() {
        dataHome = std::make_unique<QTemporaryDir>();
        QVERIFY(dataHome->isValid());
        // Set before the path is computed, because the path follows this variable. The check at
        // the end makes sure that the tests work inside the temporary folder and not on the user's
        // own file.
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome->filePath(QStringLiteral("share"))));
        path = linuxCredentialFilePath();
        QVERIFY(path.startsWith(dataHome->path()));
    }

    // Run after each test, so the next one starts without a key. The outcome is not checked: the
    // delete may fail, for instance on a keyring left locked.
    void cleanup() { QCoro::waitFor(deleteKey(keyName)); }

    void roundTrip() {
        auto store = makeStore();
        QCOMPARE(waitSettled(store->write("username", "ops")).error, noError);
        QCOMPARE(waitSettled(store->write("password", "hunter2-secret")).error, noError);
        QCOMPARE(waitSettled(store->read("password")).value, QVariant("hunter2-secret"));

        const QByteArray bytes = fileBytes();
        QVERIFY(!bytes.isEmpty());
        // Neither the value nor the name of an entry may show in the file, so keys are protected
        // as well as values.
        QVERIFY(!bytes.contains("hunter2"));
        QVERIFY(!bytes.contains("password"));
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(modeOf(QFileInfo(path).path()), 0700);

        // A new store (as in the next run) finds the same key and entries.
        store = makeStore();
        QCOMPARE(waitSettled(store->read("username")).value, QVariant("ops"));
        // Removes one entry and keeps the file. removeAll below is what makes it disappear.
        QCOMPARE(waitSettled(store->remove("password")).error, noError);
        QCOMPARE(waitSettled(store->read("password")).value, QVariant());
        QCOMPARE(waitSettled(store->removeAll()).error, noError);
        QVERIFY(!QFileInfo::exists(path));
    }

    void alteredFileIsDamaged_data() {
        QTest::addColumn<int>("offset"); // from the start; negative from the end
        // One row for each part of the file, to show that a change in any of them is noticed, the
        // first byte included.
        QTest::newRow("version") << 0;
        QTest::newRow("nonce") << 3;
        QTest::newRow("ciphertext") << 14;
        QTest::newRow("tag") << -1;
    }

    void alteredFileIsDamaged() {
        QFETCH(int, offset);
        auto store = makeStore();
        QCOMPARE(waitSettled(store->write("token", "t")).error, noError);

        QByteArray bytes = fileBytes();
        // A negative offset counts back from the end: with 40 bytes, -1 gives index 39, the last
        // one.
        const qsizetype at = offset >= 0 ? offset : bytes.size() + offset;
        // Flipping one bit changes the byte whatever its value was, so the file cannot end up the
        // same by chance.
        bytes[at] = char(bytes.at(at) ^ 0x80);
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(bytes);
        }
        QCOMPARE(waitSettled(store->read("token")).error, damaged);
        QVERIFY(!QFileInfo::exists(path));
        // The damaged file is gone, so this read finds an empty store and reports no error.
        QCOMPARE(waitSettled(store->read("token")).error, noError);
    }

    void keyGoneFromKeyringIsDamage() {
        auto store = makeStore();
        QCOMPARE(waitSettled(store->write("token", "t")).error, noError);
        // The file stays in place but can no longer be decrypted. That must be found to be damage,
        // not an unavailable service, or the store would keep failing on it.
        QCOMPARE(QCoro::waitFor(deleteKey(keyName)), QKeychain::NoError);

        const Settled read = waitSettled(store->read("token"));
        QCOMPARE(read.error, damaged);
        QVERIFY(!QFileInfo::exists(path));

        // The next write makes a new key and works again.
        QCOMPARE(waitSettled(store->write("token", "u")).error, noError);
        QCOMPARE(waitSettled(store->read("token")).value, QVariant("u"));
    }

    // Leaves the keyring locked (no prompt can unlock it without a display), so it runs only in
    // a keyring of its own (private-keyring.sh, which sets VERDAN_TEST_PRIVATE_KEYRING).
    void lockedServiceIsNotDamage() {
        // Comes before anything else, so a run on a user's own keyring neither writes to it nor
        // locks it.
        if (qgetenv("VERDAN_TEST_PRIVATE_KEYRING") != "1")
            QSKIP("locks the default keyring; runs only in a keyring of its own "
                  "(private-keyring.sh)");
        auto store = makeStore();
        QCOMPARE(waitSettled(store->write("token", "t")).error, noError);
        // Taken before the lock. Both the read and the write below must fail without altering
        // these bytes, as the file is good again once the keyring is unlocked.
        const QByteArray before = fileBytes();
        QVERIFY(lockDefaultCollection());

        const Settled read = waitSettled(store->read("token"));
        QCOMPARE(read.error, unavailable);
        // The reason has to name the service, so that a user can tell a locked keyring from a lost
        // file.
        QVERIFY2(read.message.contains(QStringLiteral("Secret Service")), qPrintable(read.message));
        QCOMPARE(waitSettled(store->write("token", "u")).error, unavailable);
        QCOMPARE(fileBytes(), before);
    }
};

QTEST_GUILESS_MAIN(TestSecretServiceStore)
#include "tst_secretservicestore.moc"
