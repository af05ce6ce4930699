// The start gate's decisions.
#include "blockingwait.h"
#include "memorycredentialstore.h"
#include "startstate.h"

#include <QSignalSpy>
#include <QTest>

using Entries = QMap<QString, QString>;
using Screen = StartState::Screen;

// Drives the gate with a real VerdanApi over an in-memory credential store, so the decisions come
// from what the client loaded. The tests call start() themselves, since no QML engine is there to
// complete the object.
class TestStartState : public QObject {
    Q_OBJECT
private slots:
    void decisionAfterLoad_data() {
        QTest::addColumn<Entries>("stored");
        QTest::addColumn<Screen>("screen");
        QTest::newRow("empty store") << Entries{} << Screen::SignIn;
        QTest::newRow("password without token")
            << Entries{{"password", "pw"}} << Screen::SignIn;
        QTest::newRow("token without password") << Entries{{"token", "t"}} << Screen::SignIn;
        // An empty password counts as none, although the store has an entry for it.
        QTest::newRow("token and empty password")
            << Entries{{"password", ""}, {"token", "t"}} << Screen::SignIn;
        QTest::newRow("token and password")
            << Entries{{"password", "pw"}, {"token", "t"}} << Screen::Dashboard;
    }
    void decisionAfterLoad() {
        QFETCH(Entries, stored);
        auto store = std::make_unique<MemoryCredentialStore>();
        store->entries = stored;
        // The delay keeps the load pending when start() returns, which lets the test see the
        // Loading screen before the decision.
        store->delay = std::chrono::milliseconds(50);
        VerdanApi api(std::move(store));
        StartState gate;
        QSignalSpy changed(&gate, &StartState::screenChanged);
        gate.setApi(&api);
        gate.start();
        QCOMPARE(gate.screen(), Screen::Loading);
        QVERIFY(changed.wait(2000));
        QTEST(gate.screen(), "screen");
        // One change means the gate went straight from Loading to its final screen, without
        // showing another in between.
        QCOMPARE(changed.count(), 1);
        QVERIFY(gate.loadProblem().isEmpty());
    }

    void failedLoadShowsSignIn() {
        auto store = std::make_unique<MemoryCredentialStore>();
        // The read failure reaches the gate as an exception from the client's load(); the gate
        // still counts as loaded and falls through to the sign-in screen.
        store->failReads = true;
        VerdanApi api(std::move(store));
        StartState gate;
        gate.setApi(&api);
        gate.start();
        QTRY_COMPARE(gate.screen(), Screen::SignIn);
        QVERIFY(!gate.loadProblem().isEmpty());
    }

    // The damaged store is told once: a sign-in, then a sign-out, brings a sign-in screen
    // without it.
    void loadProblemToldOnTheFirstSignInScreenOnly() {
        auto store = std::make_unique<MemoryCredentialStore>();
        store->failReads = true;
        // The client takes ownership of the store below, so this pointer is the way to change it
        // later. It stays usable as long as api lives.
        MemoryCredentialStore *raw = store.get();
        VerdanApi api(std::move(store));
        StartState gate;
        gate.setApi(&api);
        gate.start();
        QTRY_COMPARE(gate.screen(), Screen::SignIn);
        QCOMPARE(gate.loadProblem(),
                 QStringLiteral("Couldn't read the saved sign-in. Please sign in again."));
        gate.onSignedIn(); // not signed in: the same screen, still telling it
        QVERIFY(!gate.loadProblem().isEmpty());

        raw->failReads = false;
        raw->entries = {{"password", "pw"}, {"token", "t"}};
        // Loads through the client directly, because the gate loads only once. The gate learns of
        // the new credentials at its next callback.
        blockingWait(api.load());
        // Created after the first report of the problem, so the count of 1 below is the clearing
        // alone.
        QSignalSpy problem(&gate, &StartState::loadProblemChanged);
        gate.onSignedIn();
        QCOMPARE(gate.screen(), Screen::Dashboard);
        QVERIFY(gate.loadProblem().isEmpty());
        QCOMPARE(problem.count(), 1);

        blockingWait(api.signOut());
        // The dashboard gives way to a sign-in screen again, and the text cleared on leaving the
        // first one must not return.
        gate.onSignedOut();
        QCOMPARE(gate.screen(), Screen::SignIn);
        QVERIFY(gate.loadProblem().isEmpty());
    }

    void callbacksDecideAgain() {
        auto store = std::make_unique<MemoryCredentialStore>();
        store->entries = {{"password", "pw"}, {"token", "t"}};
        VerdanApi api(std::move(store));
        StartState gate;
        gate.setApi(&api);
        gate.start();
        QTRY_COMPARE(gate.screen(), Screen::Dashboard);

        QSignalSpy changed(&gate, &StartState::screenChanged);
        // The callback only asks the client again. It still holds both credentials, so the
        // decision equals the current screen and no signal is sent.
        gate.onSignedOut(); // nothing changed: the dashboard stays
        QCOMPARE(changed.count(), 0);
        blockingWait(api.signOut());
        gate.onSignedOut();
        QCOMPARE(gate.screen(), Screen::SignIn);
        QCOMPARE(changed.count(), 1);
    }
};

// No window is created, so a core application with its event loop is enough.
QTEST_GUILESS_MAIN(TestStartState)
#include "tst_startstate.moc"
