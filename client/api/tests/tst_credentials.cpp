// The credential half of the client, over an in-memory store.
#include "blockingwait.h"
#include "memorycredentialstore.h"
#include "verdanapi.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

using Entries = QMap<QString, QString>;

// Each test starts with a fresh client over an empty store and checks two sides: what the client
// holds in memory and what reached the store. The two may differ on purpose, as after a failed
// write or after forgetEverything.
class TestCredentials : public QObject {
    Q_OBJECT
private:
    // Points into the store that the client was given. It is valid only as long as that client
    // lives, and init() renews both together.
    MemoryCredentialStore *store = nullptr;
    std::unique_ptr<VerdanApi> api;

private slots:
    // Qt Test calls this before each test function and each data row. The raw pointer has to be
    // taken before the move, which leaves `memory` null.
    void init() {
        auto memory = std::make_unique<MemoryCredentialStore>();
        store = memory.get();
        api = std::make_unique<VerdanApi>(std::move(memory));
    }

    void initialState() {
        QCOMPARE(api->username(), QStringLiteral("quelby"));
        QVERIFY(api->password().isEmpty());
        QVERIFY(!api->token());
        QVERIFY(!api->signedIn());
        QVERIFY(!api->hasPassword());
    }

    void load_data() {
        QTest::addColumn<Entries>("stored");
        QTest::addColumn<QString>("username");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("hasToken");
        QTest::addColumn<bool>("signedIn");

        QTest::newRow("empty store") << Entries{} << "quelby" << "" << false
                                     << false;
        QTest::newRow("password held")
            << Entries{{"username", "ops"}, {"password", "pw"}} << "ops" << "pw"
            << false << false;
        QTest::newRow("signed in")
            << Entries{{"username", "ops"}, {"password", "pw"}, {"token", "t"}}
            << "ops" << "pw" << true << true;
        // Being signed in takes both a token and a password that isn't empty. This row and the
        // next have the token but fail on the password, once missing and once stored as empty.
        QTest::newRow("token without password")
            << Entries{{"token", "t"}} << "quelby" << "" << true << false;
        QTest::newRow("token with empty password")
            << Entries{{"password", ""}, {"token", "t"}} << "quelby" << "" << true
            << false;
        // The default name stands in only for a missing entry, not for an empty one.
        QTest::newRow("empty stored user name is kept")
            << Entries{{"username", ""}} << "" << "" << false << false;
    }
    void load() {
        QFETCH(Entries, stored);
        store->entries = stored;
        blockingWait(api->load());
        QTEST(api->username(), "username");
        QTEST(api->password(), "password");
        QTEST(api->token().has_value(), "hasToken");
        QTEST(api->signedIn(), "signedIn");
    }

    // The error reaches the caller, and the client is still usable with the values it had before.
    void loadFailureKeepsDefaults() {
        store->failReads = true;
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError, blockingWait(api->load()));
        QCOMPARE(api->username(), QStringLiteral("quelby"));
        QVERIFY(!api->signedIn());
    }

    // Spaces may be part of a password, so it is kept as typed. Two fields change, yet the signal
    // is expected once.
    void savePasswordTrimsUserNameOnly() {
        QSignalSpy changed(api.get(), &VerdanApi::credentialsChanged);
        blockingWait(api->savePassword(QStringLiteral("  ops \t"), QStringLiteral(" pw ")));
        QCOMPARE(api->username(), QStringLiteral("ops"));
        QCOMPARE(api->password(), QStringLiteral(" pw "));
        QCOMPARE(store->entries.value("username"), QStringLiteral("ops"));
        QCOMPARE(store->entries.value("password"), QStringLiteral(" pw "));
        QVERIFY(!store->entries.contains("token"));
        QCOMPARE(changed.count(), 1);
    }

    // Clearing the password leaves the token alone; signedIn() turns false because half of what it
    // needs is gone.
    void emptyPasswordIsNotSignedIn() {
        store->entries = {{"password", "pw"}, {"token", "t"}};
        blockingWait(api->load());
        QVERIFY(api->signedIn());
        blockingWait(api->savePassword(QStringLiteral("quelby"), QString()));
        QVERIFY(!api->hasPassword());
        QVERIFY(!api->signedIn());
        QVERIFY(api->token());
    }

    // The new values are already in memory when the write fails, so they hold for this run though
    // the caller gets the error.
    void failedWriteKeepsNewFields() {
        store->failWrites = true;
        QVERIFY_THROWS_EXCEPTION(CredentialStoreError,
                                 blockingWait(api->savePassword("ops", "pw")));
        QCOMPARE(api->username(), QStringLiteral("ops"));
        QCOMPARE(api->password(), QStringLiteral("pw"));
    }

    void signOutKeepsPassword() {
        store->entries = {{"username", "ops"}, {"password", "pw"}, {"token", "t"}};
        blockingWait(api->load());
        blockingWait(api->signOut());
        QVERIFY(!api->token());
        QVERIFY(api->hasPassword());
        QVERIFY(!api->signedIn());
        QCOMPARE(store->entries, (Entries{{"username", "ops"}, {"password", "pw"}}));
    }

    // The store loses the user name too, so the next start would load the default; only the
    // running client still knows "ops".
    void forgetEverythingKeepsUserNameForTheRun() {
        store->entries = {{"username", "ops"}, {"password", "pw"}, {"token", "t"}};
        blockingWait(api->load());
        blockingWait(api->forgetEverything());
        QVERIFY(store->entries.isEmpty());
        QCOMPARE(api->username(), QStringLiteral("ops"));
        QVERIFY(!api->hasPassword());
        QVERIFY(!api->token());
    }
};

QTEST_GUILESS_MAIN(TestCredentials)
#include "tst_credentials.moc"
