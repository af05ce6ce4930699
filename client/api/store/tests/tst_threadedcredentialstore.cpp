// The store on a thread of its own, over a scripted store that notes where and in which order
// its operations ran.
#include "threadedcredentialstore.h"
#include "settle.h"

#include <QCoroTimer>
#include <QMap>
#include <QMutex>
#include <QTest>
#include <QThread>

#include <atomic>

namespace {

// What the scripted store saw; written on the store's thread, read by the test.
struct Journal {
    QMutex mutex;
    QStringList started;
    QStringList ended;
    QList<QThread *> threads; // where each operation started, and where the store was made
    std::atomic<QThread *> destroyedOn = nullptr; // watched by the test while it is set

    void note(QStringList Journal::*list, const QString &what) {
        QMutexLocker lock(&mutex);
        (this->*list).append(what);
        if (list == &Journal::started)
            threads.append(QThread::currentThread());
    }
};

// Keys name what an operation does: "slow…" takes 40 ms; one with "damaged" or "locked" fails
// as the store fails, one with "broken" with another exception. The entries live as long as the operations.
class ScriptedStore final : public CredentialStore {
public:
    explicit ScriptedStore(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {
        journal_->note(&Journal::started, QStringLiteral("made"));
    }
    ~ScriptedStore() override { journal_->destroyedOn = QThread::currentThread(); }

    QCoro::Task<std::optional<QString>> read(QString key) override {
        return readIn(journal_, entries_, key);
    }
    QCoro::Task<> write(QString key, QString value) override {
        return writeIn(journal_, entries_, key, value);
    }
    QCoro::Task<> remove(QString key) override { return writeIn(journal_, entries_, key, {}); }
    QCoro::Task<> removeAll() override { return writeIn(journal_, entries_, {}, {}); }

private:
    using Entries = std::shared_ptr<QMap<QString, QString>>;

    static QCoro::Task<> act(std::shared_ptr<Journal> journal, QString what, QString key) {
        journal->note(&Journal::started, what);
        if (key.startsWith(QLatin1String("slow")))
            co_await QCoro::sleepFor(std::chrono::milliseconds(40));
        journal->note(&Journal::ended, what);
        if (key.contains(QLatin1String("damaged")))
            throw CredentialStoreError(CredentialStoreError::Kind::Damaged, "scripted damage");
        if (key.contains(QLatin1String("locked")))
            throw CredentialStoreError(CredentialStoreError::Kind::Unavailable, "scripted lock");
        if (key.contains(QLatin1String("broken")))
            throw std::logic_error("scripted fault");
    }

    static QCoro::Task<std::optional<QString>> readIn(std::shared_ptr<Journal> journal,
                                                      Entries entries, QString key) {
        co_await act(journal, QStringLiteral("read ") + key, key);
        if (!entries->contains(key))
            co_return std::nullopt;
        co_return entries->value(key);
    }

    static QCoro::Task<> writeIn(std::shared_ptr<Journal> journal, Entries entries, QString key,
                                 std::optional<QString> value) {
        co_await act(journal, QStringLiteral("write ") + key, key);
        if (value)
            entries->insert(key, *value);
        else if (key.isEmpty())
            entries->clear();
        else
            entries->remove(key);
    }

    std::shared_ptr<Journal> journal_;
    Entries entries_ = std::make_shared<QMap<QString, QString>>();
};

// The text of the std::logic_error that the operation ends with, if any.
QCoro::Task<QString> logicErrorOf(QCoro::Task<> operation) {
    try {
        co_await std::move(operation);
    } catch (const std::logic_error &e) {
        co_return QString::fromLatin1(e.what());
    }
    co_return QString();
}

} // namespace

class TestThreadedCredentialStore : public QObject {
    Q_OBJECT
private:
    std::shared_ptr<Journal> journal;
    std::unique_ptr<ThreadedCredentialStore> store;

private slots:
    void init() {
        journal = std::make_shared<Journal>();
        store = std::make_unique<ThreadedCredentialStore>(
            [journal = journal] { return std::make_unique<ScriptedStore>(journal); });
    }

    void cleanup() { store.reset(); }

    // The store is made, used and destroyed on its thread; its callers go on on theirs.
    void runsOnItsOwnThread() {
        auto roundTrip = [this]() -> QCoro::Task<QList<QThread *>> {
            QList<QThread *> resumedOn;
            co_await store->write(QStringLiteral("token"), QStringLiteral("t"));
            resumedOn.append(QThread::currentThread());
            const auto value = co_await store->read(QStringLiteral("token"));
            resumedOn.append(QThread::currentThread());
            if (value != QStringLiteral("t"))
                resumedOn.clear();
            co_return resumedOn;
        };
        const QList<QThread *> resumedOn = QCoro::waitFor(roundTrip());
        QCOMPARE(resumedOn, (QList<QThread *>{QThread::currentThread(), QThread::currentThread()}));

        QCOMPARE(journal->started,
                 (QStringList{"made", "write token", "read token"}));
        QThread *storeThread = journal->threads.constFirst();
        QVERIFY(storeThread != QThread::currentThread());
        QCOMPARE(journal->threads, (QList<QThread *>{storeThread, storeThread, storeThread}));
        store.reset();
        QTRY_COMPARE(journal->destroyedOn.load(), storeThread);

        // Every store runs on that one thread.
        auto second = std::make_shared<Journal>();
        store = std::make_unique<ThreadedCredentialStore>(
            [second] { return std::make_unique<ScriptedStore>(second); });
        QCOMPARE(second->threads, QList<QThread *>{storeThread});
    }

    // Started in the order called, even when an earlier one takes longer; none completes
    // before control returns to the caller.
    void operationsStartInTheOrderCalled() {
        auto slow = settle(store->write(QStringLiteral("slow"), QStringLiteral("1")));
        auto quick = settle(store->read(QStringLiteral("quick")));
        auto remove = settle(store->remove(QStringLiteral("slow")));
        auto removeAll = settle(store->removeAll());
        QVERIFY(!slow.isReady() && !quick.isReady());

        QCOMPARE(QCoro::waitFor(removeAll).error, noError);
        QCOMPARE(QCoro::waitFor(slow).error, noError);
        QCOMPARE(QCoro::waitFor(quick).value, QVariant());
        QCOMPARE(QCoro::waitFor(remove).error, noError);
        QCOMPARE(journal->started,
                 (QStringList{"made", "write slow", "read quick", "write slow", "write "}));
    }

    // The store's errors reach the caller as they were thrown; a failure stops nothing else.
    void errorsPassUnchanged_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("error");
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged") << "damaged" << damaged << "scripted damage";
        QTest::newRow("locked") << "locked" << unavailable << "scripted lock";
        QTest::newRow("locked, slowly") << "slow, locked" << unavailable << "scripted lock";
    }

    void errorsPassUnchanged() {
        QFETCH(QString, key);
        QFETCH(int, error);
        QFETCH(QString, message);
        auto failing = settle(store->read(key));
        auto next = settle(store->write(QStringLiteral("a"), QStringLiteral("1")));
        const Settled failed = QCoro::waitFor(failing);
        QCOMPARE(failed.error, error);
        QCOMPARE(failed.message, message);
        QCOMPARE(QCoro::waitFor(next).error, noError);
        QCOMPARE(waitSettled(store->write(key, QStringLiteral("x"))).error, error);
    }

    void otherExceptionsPassUnchanged() {
        QCOMPARE(QCoro::waitFor(logicErrorOf(store->remove(QStringLiteral("broken")))),
                 QStringLiteral("scripted fault"));
    }

    void failingFactoryFailsTheConstruction() {
        std::optional<CredentialStoreError::Kind> kind;
        try {
            ThreadedCredentialStore failing([]() -> std::unique_ptr<CredentialStore> {
                throw CredentialStoreError(CredentialStoreError::Kind::Platform, "no folder");
            });
        } catch (const CredentialStoreError &e) {
            kind = e.kind();
        }
        QCOMPARE(kind, CredentialStoreError::Kind::Platform);
    }

    // Operations started before the store goes complete as usual, and the store ends after
    // them, on its thread.
    void operationsOutliveTheStore() {
        auto write = settle(store->write(QStringLiteral("slow"), QStringLiteral("1")));
        auto read = settle(store->read(QStringLiteral("quick")));
        store.reset();
        QCOMPARE(QCoro::waitFor(write).error, noError);
        QCOMPARE(QCoro::waitFor(read).error, noError);
        QCOMPARE(journal->started, (QStringList{"made", "write slow", "read quick"}));
        QTRY_VERIFY(journal->destroyedOn.load());
        QCOMPARE(journal->destroyedOn.load(), journal->threads.constFirst());
    }
};

QTEST_GUILESS_MAIN(TestThreadedCredentialStore)
#include "tst_threadedcredentialstore.moc"
