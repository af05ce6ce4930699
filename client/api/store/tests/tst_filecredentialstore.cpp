// The file algorithm and the queue of the credential store, over a reversible test protector
// and a temporary folder.
#include "filecredentialstore.h"
#include "messagelog.h"
#include "settle.h"

#include <QCoroTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <atomic>

#include <sys/stat.h>

namespace {

// Reversible stand-in for real protection: "fake:<n>:" then the plain text XOR 0x5a, where n
// counts the protect calls so that every rewrite changes the bytes.
struct ProtectorControls {
    // Goes up only when a protect call succeeds, since refusals throw first. Tests compare it with
    // 0 or 1 to learn whether a change got as far as sealing new content.
    int protectCalls = 0;
    // Each refused call takes one off, so 1 fails the next protect and lets the one after it pass.
    int failNextProtects = 0;
    CredentialStoreError::Kind protectFailure = CredentialStoreError::Kind::Platform;
    // Unlike failNextProtects this does not count down: every unprotect call fails with this kind
    // until the test resets it.
    std::optional<CredentialStoreError::Kind> unprotectFailure;
    // Zero skips the sleep altogether. Tests that need operations to overlap set 20 ms.
    std::chrono::milliseconds delay{0};
};

// XOR with a constant is its own inverse, so the same function seals and unseals: 'a' (0x61)
// becomes ';' (0x3b) and back. The bytes are taken by value, which leaves the caller's array
// unchanged.
QByteArray flip(QByteArray bytes) {
    for (char &c : bytes)
        c = char(c ^ 0x5a);
    return bytes;
}

// "{}" with stamp 1 becomes "fake:1:!'", as 0x7b turns into 0x21 and 0x7d into 0x27. With stamp 2
// the same text gives other bytes, which is how a needless rewrite shows up in a comparison of the
// file.
QByteArray fakeSeal(const QByteArray &plain, int stamp) {
    return "fake:" + QByteArray::number(stamp) + ':' + flip(plain);
}

class FakeProtector final : public Protector {
public:
    // The controls are shared with the test, which goes on changing them after the store has taken
    // ownership of the protector.
    explicit FakeProtector(std::shared_ptr<ProtectorControls> controls)
        : controls_(std::move(controls)) {}

    QCoro::Task<QByteArray> protect(QByteArray plain) override {
        // This copy lives in the coroutine's frame. The code after the sleep uses it instead of
        // the member, so it stays valid even if the protector is gone by then.
        const auto controls = controls_;
        if (controls->delay.count() > 0)
            co_await QCoro::sleepFor(controls->delay);
        // Looked at after the delay, so a refused call takes as long as a successful one and uses
        // up no stamp.
        if (controls->failNextProtects > 0) {
            --controls->failNextProtects;
            throw CredentialStoreError(controls->protectFailure, "test protector refused");
        }
        // Counted before use, so the first seal carries stamp 1. Stamp 0 is left to files that
        // putPlain makes.
        co_return fakeSeal(plain, ++controls->protectCalls);
    }

    QCoro::Task<QByteArray> unprotect(QByteArray stored) override {
        const auto controls = controls_;
        if (controls->delay.count() > 0)
            co_await QCoro::sleepFor(controls->delay);
        if (controls->unprotectFailure)
            throw CredentialStoreError(*controls->unprotectFailure, "test protector refused");
        // The search starts at 5 to pass the colon of "fake:" itself. In "fake:12:..." it finds
        // index 7. Later colons belong to the content, as a back quote (0x60) seals to ':'. Input
        // with no second colon gives -1 and is refused as damaged.
        const int separator = stored.indexOf(':', 5);
        if (!stored.startsWith("fake:") || separator < 0)
            throw CredentialStoreError(CredentialStoreError::Kind::Damaged, "not ours");
        co_return flip(stored.mid(separator + 1));
    }

private:
    std::shared_ptr<ProtectorControls> controls_;
};

// Gives -1 when the file cannot be examined, which equals no real mode. The mask drops the file
// type bits, so a regular file's 0100600 compares equal to 0600.
int modeOf(const QString &path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

} // namespace

// Qt Test calls init before and cleanup after each test function and each data row, so no row sees
// the files, counters or store of another.
class TestFileCredentialStore : public QObject {
    Q_OBJECT
private:
    // Deletes the folder and what is in it when it is replaced in the next init or destroyed with
    // the test object.
    std::unique_ptr<QTemporaryDir> dir;
    QString path;
    std::shared_ptr<ProtectorControls> controls;
    // The number of path lookups still to fail. Atomic because the lookup runs on another thread
    // than the test, and shared because the lookup closure holds on to it.
    std::shared_ptr<std::atomic<int>> pathFailures;
    std::shared_ptr<std::atomic<bool>> pathOnUiThread;
    std::unique_ptr<FileCredentialStore> store;

    // The default of three attempts, 1 ms apart, keeps the failure tests quick. fileSystemFailure
    // counts three logged attempts, so the two must change together.
    void makeStore(FileCredentialStore::WriteRetry retry = {3, std::chrono::milliseconds(1)}) {
        // Local copies let the closure below capture values. Naming the members in it would
        // capture this instead, and a lookup on another thread would then read fields that belong
        // to the test's thread.
        const QString filePath = path;
        const auto failures = pathFailures;
        const auto onUiThread = pathOnUiThread;
        QThread *uiThread = QThread::currentThread();
        store = std::make_unique<FileCredentialStore>(
            std::make_unique<FakeProtector>(controls),
            [=]() -> QString {
                // Only noted here, as a failed check inside the closure could not end the test.
                // cleanup turns the note into a failure.
                if (QThread::currentThread() == uiThread)
                    *onUiThread = true;
                // Counts down, so 1 makes a single lookup throw and the next one return the path.
                if (failures->load() > 0) {
                    --*failures;
                    throw CredentialStoreError(CredentialStoreError::Kind::Platform, "no folder");
                }
                return filePath;
            },
            retry);
    }

    // Goes round the store to plant content that it would not write itself, such as an array or
    // broken UTF-8. The file closes on return, so the bytes are on disk before the store reads
    // them.
    void putPlain(const QByteArray &plain) {
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(fakeSeal(plain, 0));
    }

    // A missing file and an empty one compare equal here, so tests that care about the difference
    // also check QFileInfo::exists.
    QByteArray fileBytes() const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Undoes the fake seal without asking the store, so tests see the exact text, order of members
    // included. With no file the result is empty.
    QByteArray plainOnDisk() const {
        const QByteArray stored = fileBytes();
        return flip(stored.mid(stored.indexOf(':', 5) + 1));
    }

private slots:
    void init() {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        // The folder "app" is not made here. The store has to create it on the first write, and
        // some tests put an obstacle in its place.
        path = dir->filePath(QStringLiteral("app/credentials.bin"));
        controls = std::make_shared<ProtectorControls>();
        pathFailures = std::make_shared<std::atomic<int>>(0);
        pathOnUiThread = std::make_shared<std::atomic<bool>>(false);
        // Comes last because makeStore copies the path and the shared pointers set above. Made
        // earlier, the store would hold those of the previous test, or null ones.
        makeStore();
    }

    // Checking here covers the lookups of all the tests, so none of them has to repeat the rule
    // that the file's path is looked up off the UI thread.
    void cleanup() {
        store.reset();
        QVERIFY2(!*pathOnUiThread, "the file's path was looked up on the UI thread");
    }

    // Reading meets every kind of file content. "plain" is what unprotecting gives; a null
    // one means no file at all.
    void read_data() {
        QTest::addColumn<QByteArray>("plain");
        // Carries noError or the number of an error kind. read() casts it back to
        // CredentialStoreError::Kind, so the constants used in the rows must match that
        // enumeration.
        QTest::addColumn<int>("unprotectFailure");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<int>("error");

        // An invalid QVariant stands for "no such entry" and differs from QVariant(""), so a
        // stored empty string cannot pass for a missing one.
        const QVariant none;
        QTest::newRow("no file") << QByteArray() << noError << "a" << none << noError;
        QTest::newRow("empty object") << QByteArray("{}") << noError << "a" << none << noError;
        QTest::newRow("string member")
            << QByteArray(R"({"b":"2","a":"1"})") << noError << "a" << QVariant("1") << noError;
        QTest::newRow("empty string is a value")
            << QByteArray(R"({"a":""})") << noError << "a" << QVariant("") << noError;
        QTest::newRow("escapes and non-ASCII")
            << QByteArray("{\"\\u0061\":\"\\u00e9\\\"\\\\ \\ud83d\\ude00 \xc3\xa9\"}") << noError
            << "a" << QVariant(QString::fromUtf8("\u00e9\"\\ \U0001F600 \u00e9")) << noError;
        QTest::newRow("number member dropped, others read")
            << QByteArray(R"({"n":5,"a":"x"})") << noError << "a" << QVariant("x") << noError;
        QTest::newRow("number member is none")
            << QByteArray(R"({"n":5,"a":"x"})") << noError << "n" << none << noError;
        QTest::newRow("null, object, array, bool members are none")
            << QByteArray(R"({"a":null,"b":{"c":"d"},"e":["f"],"g":true})") << noError << "b"
            << none << noError;
        QTest::newRow("white space around tokens is fine")
            << QByteArray(" {\n \"a\" : \"1\" }\n") << noError << "a" << QVariant("1") << noError;

        // Valid JSON is not enough: a top level that is an array, a string or a number counts as
        // damage, whereas an odd member inside an object is merely dropped.
        QTest::newRow("array") << QByteArray(R"(["a"])") << noError << "a" << none << damaged;
        QTest::newRow("string") << QByteArray(R"("a")") << noError << "a" << none << damaged;
        QTest::newRow("number") << QByteArray("1") << noError << "a" << none << damaged;
        QTest::newRow("not JSON") << QByteArray(R"({"a":)") << noError << "a" << none << damaged;
        QTest::newRow("trailing garbage")
            << QByteArray(R"({"a":"1"}x)") << noError << "a" << none << damaged;
        // Not null, so a file is written: a stamp with nothing after it. A file without content is
        // damage, unlike no file in the first row.
        QTest::newRow("empty plain text") << QByteArray("") << noError << "a" << none << damaged;
        // 0xff cannot occur in UTF-8 at all. The two rows after it look well formed but are
        // forbidden too: c0 af spells "/" (0x2f) in two bytes, and ed a0 80 spells the lone
        // surrogate U+D800.
        QTest::newRow("invalid UTF-8")
            << QByteArray("{\"a\":\"\xff\"}") << noError << "a" << none << damaged;
        QTest::newRow("overlong UTF-8")
            << QByteArray("{\"a\":\"\xc0\xaf\"}") << noError << "a" << none << damaged;
        QTest::newRow("UTF-8 encoded surrogate")
            << QByteArray("{\"a\":\"\xed\xa0\x80\"}") << noError << "a" << none << damaged;
        // The plain text is good JSON in these last rows, so the outcome comes from the protector
        // alone. Of the three kinds, damage is the one that costs the file.
        QTest::newRow("refused by the protection")
            << QByteArray(R"({"a":"1"})") << damaged << "a" << none << damaged;
        QTest::newRow("protection unavailable")
            << QByteArray(R"({"a":"1"})") << unavailable << "a" << none << unavailable;
        QTest::newRow("protection platform failure")
            << QByteArray(R"({"a":"1"})") << platform << "a" << none << platform;
    }

    void read() {
        QFETCH(QByteArray, plain);
        QFETCH(int, unprotectFailure);
        QFETCH(QString, key);
        QFETCH(int, error);

        // isNull rather than isEmpty, because the row with empty plain text still needs its file.
        if (!plain.isNull())
            putPlain(plain);
        if (unprotectFailure != noError)
            controls->unprotectFailure = CredentialStoreError::Kind(unprotectFailure);
        const QByteArray before = fileBytes();

        MessageLog log;
        const Settled result = waitSettled(store->read(key));
        QTEST(result.value, "expected");
        QCOMPARE(result.error, error);

        const QStringList damageLines = log.linesContaining(QStringLiteral("damaged"));
        if (error == damaged) {
            // Deleted at once, with a diagnostic line that leaks no content.
            QVERIFY(!QFileInfo::exists(path));
            QCOMPARE(damageLines.size(), 1);
            // With the failure lifted and the file gone, the next read succeeds like one on a new
            // store: damage is reported once and does not block later operations.
            controls->unprotectFailure.reset();
            QCOMPARE(waitSettled(store->read(key)).error, noError);
        } else {
            // Nothing else (an unavailable protection included) touches the file.
            QVERIFY(damageLines.isEmpty());
            // Unchanged bytes also show that a dropped member, like the number in {"n":5,"a":"x"},
            // stays in the file after a read.
            QCOMPARE(fileBytes(), before);
            QCOMPARE(QFileInfo::exists(path), !plain.isNull());
        }
        QCOMPARE(controls->protectCalls, 0);
    }

    // Sequences of writes and deletes, checked on the exact plain text left behind.
    void changes_data() {
        QTest::addColumn<QStringList>("steps"); // "key=value" writes, "-key" deletes
        QTest::addColumn<QByteArray>("plain");

        QTest::newRow("one write") << QStringList{"a=1"} << QByteArray(R"({"a":"1"})");
        // b is written first and last: its value becomes 4, but it stays ahead of a and c.
        QTest::newRow("first-written order, existing key keeps its place")
            << QStringList{"b=1", "a=2", "c=3", "b=4"}
            << QByteArray(R"({"b":"4","a":"2","c":"3"})");
        QTest::newRow("deleted key written again goes last")
            << QStringList{"a=1", "b=2", "-a", "a=3"} << QByteArray(R"({"b":"2","a":"3"})");
        // The file remains with "{}" in it. removeAll, by contrast, deletes the file.
        QTest::newRow("every key deleted one by one leaves an empty object")
            << QStringList{"username=u", "password=p", "token=t",
                           "-token",     "-username",  "-password"}
            << QByteArray("{}");
        // The quote, the backslash and the line break become two-character escapes, while é stays
        // as its two raw bytes c3 a9.
        QTest::newRow("values are escaped, non-ASCII kept as UTF-8")
            << QStringList{QString::fromUtf8("k=\u00e9 \"q\"\\\n")}
            << QByteArray("{\"k\":\"\xc3\xa9 \\\"q\\\"\\\\\\n\"}");
        QTest::newRow("empty value and trailing space kept")
            << QStringList{"a=", "b=x "} << QByteArray(R"({"a":"","b":"x "})");
    }

    void changes() {
        QFETCH(QStringList, steps);
        // QMap sorts by key, so it can check values but not the order of members. The comparison
        // with "plain" does that.
        QMap<QString, QString> expected;
        for (const QString &step : std::as_const(steps)) {
            Settled result;
            if (step.startsWith(u'-')) {
                result = waitSettled(store->remove(step.mid(1)));
                expected.remove(step.mid(1));
            } else {
                const QString key = step.section(u'=', 0, 0);
                // Takes everything after the first '=', so "a=" gives an empty value and "k=x=y"
                // would give "x=y".
                const QString value = step.section(u'=', 1);
                result = waitSettled(store->write(key, value));
                expected.insert(key, value);
            }
            QCOMPARE(result.error, noError);
        }
        // The text on disk is compared first. The reads after it then show that the store gets the
        // same values back from it.
        QTEST(plainOnDisk(), "plain");
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(waitSettled(store->read(it.key())).value, QVariant(it.value()));
    }

    // A write or a delete that meets a damaged file fails without making its change.
    void changeMeetsDamagedFile_data() {
        QTest::addColumn<bool>("isWrite");
        QTest::newRow("write") << true;
        QTest::newRow("delete") << false;
    }

    void changeMeetsDamagedFile() {
        QFETCH(bool, isWrite);
        // A well-formed array: it unprotects without trouble and fails only when its content is
        // examined.
        putPlain(R"(["a"])");
        const Settled result = waitSettled(isWrite ? store->write("a", "new") : store->remove("a"));
        QCOMPARE(result.error, damaged);
        QVERIFY(!QFileInfo::exists(path));
        // Nothing was sealed, so the change was given up before the protector was asked to write.
        QCOMPARE(controls->protectCalls, 0);
        QCOMPARE(waitSettled(store->read("a")).value, QVariant());
    }

    void deleteOfMissingKeyLeavesFileUntouched() {
        QCOMPARE(waitSettled(store->remove("token")).error, noError);
        QVERIFY2(!QFileInfo::exists(path), "a delete on an empty store created the file");

        QCOMPARE(waitSettled(store->write("a", "1")).error, noError);
        const QByteArray before = fileBytes();
        QCOMPARE(waitSettled(store->remove("token")).error, noError);
        // The one call is the write's. The stamp would alter the bytes of any rewrite, so the next
        // check also catches one that keeps the same entries.
        QCOMPARE(controls->protectCalls, 1);
        QCOMPARE(fileBytes(), before);
    }

    void deleteAll() {
        QCOMPARE(waitSettled(store->write("a", "1")).error, noError);
        QCOMPARE(waitSettled(store->removeAll()).error, noError);
        QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(waitSettled(store->read("a")).value, QVariant());
        // Deleting again with no file left is a success too.
        QCOMPARE(waitSettled(store->removeAll()).error, noError);
    }

    void deleteAllIgnoresFileSystemErrors() {
        // A folder in the file's place cannot be deleted as a file.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        MessageLog log;
        QCOMPARE(waitSettled(store->removeAll()).error, noError);
        // The caller sees no error, so this single line is the one trace that the folder is still
        // there.
        QCOMPARE(log.linesContaining(QStringLiteral("cannot delete")).size(), 1);
    }

    // A failed protection fails the change and leaves the old file as it was.
    void protectFailureKeepsOldContent_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("isWrite");
        QTest::newRow("write, platform") << platform << true;
        QTest::newRow("write, unavailable") << unavailable << true;
        QTest::newRow("delete, platform") << platform << false;
    }

    void protectFailureKeepsOldContent() {
        QFETCH(int, failure);
        QFETCH(bool, isWrite);
        QCOMPARE(waitSettled(store->write("a", "1")).error, noError);
        const QByteArray before = fileBytes();

        // Set after the first write, which must succeed to leave old content behind.
        controls->failNextProtects = 1;
        controls->protectFailure = CredentialStoreError::Kind(failure);
        const Settled result = waitSettled(isWrite ? store->write("a", "2") : store->remove("a"));
        QCOMPARE(result.error, failure);
        QCOMPARE(fileBytes(), before);
        // Also shows that the store goes on working after the failed change.
        QCOMPARE(waitSettled(store->read("a")).value, QVariant("1"));
    }

    // A write that can never succeed fails after a bounded number of attempts.
    void fileSystemFailure_data() {
        QTest::addColumn<QString>("blocker"); // made before the write
        QTest::addColumn<bool>("blockerIsFolder");
        // A plain file named "app" stops the folder from being made. In the next row mkpath turns
        // credentials.bin itself into a folder that holds x.
        QTest::newRow("a file where the folder goes") << "app" << false;
        QTest::newRow("a folder where the file goes") << "app/credentials.bin/x" << true;
    }

    void fileSystemFailure() {
        QFETCH(QString, blocker);
        QFETCH(bool, blockerIsFolder);
        if (blockerIsFolder) {
            QVERIFY(QDir().mkpath(dir->filePath(blocker)));
        } else {
            QFile file(dir->filePath(blocker));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        MessageLog log;
        const Settled result = waitSettled(store->write("a", "secret-value"));
        QCOMPARE(result.error, fileSystem);
        // One line for each attempt that makeStore's default allows.
        QCOMPARE(log.linesContaining(QStringLiteral("write attempt")).size(), 3);
        // Sealed once for three attempts: a retry repeats the file work with the same protected
        // bytes.
        QCOMPARE(controls->protectCalls, 1);
        for (const QString &line : log.lines())
            QVERIFY(!line.contains(QStringLiteral("secret-value")));
    }

    void writeRetrySucceedsOnceTheObstacleIsGone() {
        const QString blocker = dir->filePath(QStringLiteral("app"));
        {
            // The inner scope closes the file, leaving an empty one that bars the folder until the
            // handler below removes it.
            QFile file(blocker);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        MessageLog log;
        // Clear the way as soon as the first attempt has failed.
        log.onLine = [&](const QString &line) {
            if (line.contains(QStringLiteral("write attempt 1")))
                QFile::remove(blocker);
        };
        QCOMPARE(waitSettled(store->write("a", "1")).error, noError);
        // The first attempt logs its failure; the second succeeds and adds no line.
        QCOMPARE(log.linesContaining(QStringLiteral("write attempt")).size(), 1);
        QCOMPARE(waitSettled(store->read("a")).value, QVariant("1"));
    }

    void privateModes() {
#ifdef Q_OS_WIN
        QSKIP("Windows has no owner-only modes: the profile's access list guards the folder");
#endif
        QCOMPARE(waitSettled(store->write("a", "1")).error, noError);
        QCOMPARE(modeOf(path), 0600);
        // init leaves this folder uncreated, so its mode is the store's doing.
        QCOMPARE(modeOf(QFileInfo(path).path()), 0700);

        // A rewrite makes a file left with a wider mode private again.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QCOMPARE(waitSettled(store->write("a", "2")).error, noError);
        QCOMPARE(modeOf(path), 0600);
    }

    // Operations started together run one at a time in the order started; a failure does
    // not stop the ones behind it, and none completes before control returns to the caller.
    void operationsRunInOrder() {
        controls->delay = std::chrono::milliseconds(20);
        controls->failNextProtects = 1;
        QList<int> finished;
        // settle turns an exception into a value, so the failing write is listed in finished like
        // the others. The coroutine reaches finished through the closure, so both must stay alive
        // until the last task ends.
        auto track = [&](int index, auto task) -> QCoro::Task<Settled> {
            Settled result = co_await settle(std::move(task));
            finished.append(index);
            co_return result;
        };

        // A QCoro task runs as soon as it is called, so these five lines queue the operations in
        // this order before the event loop turns.
        auto failingWrite = track(0, store->write("a", "1"));
        auto write = track(1, store->write("a", "2"));
        auto readBack = track(2, store->read("a"));
        auto removeAll = track(3, store->removeAll());
        auto readAfter = track(4, store->read("a"));
        QVERIFY(!readBack.isReady());

        // Waiting for the last operation lets the earlier ones finish as well, so the list can be
        // compared right after. The value is gone because removeAll ran first.
        QCOMPARE(QCoro::waitFor(readAfter).value, QVariant());
        QCOMPARE(finished, (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(QCoro::waitFor(failingWrite).error, platform);
        QCOMPARE(QCoro::waitFor(write).error, noError);
        // The read sits between the second write and removeAll, so "2" is the only value that fits
        // the order.
        QCOMPARE(QCoro::waitFor(readBack).value, QVariant("2"));
        QCOMPARE(QCoro::waitFor(removeAll).error, noError);
    }

    void writeThenReadStartedTogetherReadsNewText() {
        QCOMPARE(waitSettled(store->write("token", "old")).error, noError);
        controls->delay = std::chrono::milliseconds(20);
        auto write = settle(store->write("token", "new"));
        auto read = settle(store->read("token"));
        QCOMPARE(QCoro::waitFor(read).value, QVariant("new"));
        // Nobody waited for the write, yet it is done: the read had to stay behind it.
        QVERIFY(write.isReady());
    }

    // The path is found anew for each operation; failing to find it fails only that one.
    void pathFailureFailsOnlyItsOperation() {
        *pathFailures = 1;
        auto failing = settle(store->write("a", "1"));
        // The first lookup has used up the one failure, so this write finds its path.
        auto next = settle(store->write("a", "2"));
        QCOMPARE(QCoro::waitFor(failing).error, platform);
        QCOMPARE(QCoro::waitFor(next).error, noError);
        QCOMPARE(waitSettled(store->read("a")).value, QVariant("2"));
    }

    void operationsOutliveTheStore() {
        controls->delay = std::chrono::milliseconds(20);
        auto write = settle(store->write("a", "1"));
        // The write is still in the protector's 20 ms sleep or waiting ahead of it, so it has to
        // finish without the store object.
        store.reset();
        QCOMPARE(QCoro::waitFor(write).error, noError);
        QCOMPARE(plainOnDisk(), QByteArray(R"({"a":"1"})"));
    }
};

// Gives the tests a QCoreApplication without a display. The timers and QCoro::waitFor need its
// event loop.
QTEST_GUILESS_MAIN(TestFileCredentialStore)
#include "tst_filecredentialstore.moc"
