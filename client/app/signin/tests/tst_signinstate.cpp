// The sign-in screen's actions against a local HTTPS server.
#include "apifixture.h"
#include "blockingwait.h"
#include "signinstate.h"

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace {
// The Authorization header expected for "user:password", built independently of the client.
QByteArray basic(const QByteArray &credentials) {
    return "Basic " + credentials.toBase64();
}

// A sign-in screen on top of the API fixture, prepared in the order the code needs: the store is
// filled before the client loads it, and the client is loaded before setApi(), which looks for a
// held password only at that moment.
struct SignInFixture : ApiFixture {
    explicit SignInFixture(const QMap<QString, QString> &stored = {}) {
        store->entries = stored;
        blockingWait(api->load());
        state.setApi(api.get());
    }
    // Starts an action and waits until the screen is idle again.
    void runAndSettle(void (SignInState::*action)()) {
        (state.*action)();
        QTRY_VERIFY_WITH_TIMEOUT(!state.busy(), 5000);
    }
    SignInState state;
};
} // namespace

// Checks the screen state together with the stored entries and the requests the server received,
// so that the order of saving and sending is covered too.
class TestSignInState : public QObject {
    Q_OBJECT
private slots:
    void firstStartSavesDefaultsBeforeTheRequest() {
        SignInFixture f;
        QCOMPARE(f.state.userField(), QStringLiteral("quelby"));
        QVERIFY(f.state.passwordField().isEmpty());
        f.server.enqueue(ScriptedAnswer{.status = 200});
        f.runAndSettle(&SignInState::emailMeACode);
        QCOMPARE(f.store->entries.value("username"), QStringLiteral("quelby"));
        // Checks for the entry, not its value: an untouched empty field differs from the
        // placeholder, so run() saves the empty password as well.
        QVERIFY(f.store->entries.contains("password"));
        QCOMPARE(f.server.requests().first().header("Authorization"), basic("quelby:"));
        QCOMPARE(f.state.message(), QStringLiteral("Code sent to your email (works 10 minutes)."));
        QVERIFY(!f.state.messageIsError());
    }

    void heldPasswordIsNotSavedAgain_data() {
        QTest::addColumn<QString>("typedUser");
        QTest::newRow("user name untouched") << "quelby";
        // run() looks only at the password field when deciding whether to save, so a new user name
        // alone is neither stored nor sent. The request still goes out as "ops:held".
        QTest::newRow("only the user name changed") << "someone-else";
    }
    void heldPasswordIsNotSavedAgain() {
        QFETCH(QString, typedUser);
        SignInFixture f({{"username", "ops"}, {"password", "held"}});
        QCOMPARE(f.state.passwordField(), QString(8, QChar(0x2022)));
        f.state.setUserField(typedUser);
        // A full copy, so that the comparison after the action notices a changed, added or removed
        // entry.
        const auto before = f.store->entries;
        f.server.enqueue(ScriptedAnswer{.status = 200});
        f.runAndSettle(&SignInState::emailMeACode);
        QCOMPARE(f.store->entries, before);
        QCOMPARE(f.server.requests().first().header("Authorization"), basic("ops:held"));
    }

    // Typing into the field that shows the placeholder gives the new password, wherever the
    // cursor was; further edits are plain edits.
    void editingThePlaceholderReplacesIt_data() {
        const QString held(8, QChar(0x2022));
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("field");
        QTest::newRow("typed after it") << QStringList{held + "n"} << "n";
        QTest::newRow("typed before it") << QStringList{"n" + held} << "n";
        // Nothing of the placeholder remains, so head and tail are both 0 and the whole text is
        // taken.
        QTest::newRow("typed over it, selected") << QStringList{"n"} << "n";
        QTest::newRow("pasted into it") << QStringList{held.left(3) + "new" + held.mid(3)} << "new";
        // Deleting one bullet empties the field, since a part of the placeholder means nothing as
        // a password.
        QTest::newRow("a bullet deleted") << QStringList{held.left(7)} << "";
        // The first edit leaves "n" in the field. "ne" and "new" then arrive as complete field
        // texts and are stored unchanged.
        QTest::newRow("then typing on") << QStringList{held + "n", "ne", "new"} << "new";
        // After the first edit the field no longer holds the placeholder, so the bullets in the
        // second edit are kept as part of the password.
        QTest::newRow("then typing bullets")
            << QStringList{held + "n", "n" + held} << QString("n" + held);
    }
    void editingThePlaceholderReplacesIt() {
        QFETCH(QStringList, edits);
        QFETCH(QString, field);
        SignInFixture f({{"username", "ops"}, {"password", "held"}});
        QVERIFY(f.state.passwordFieldHoldsPlaceholder());
        // Applied in order on one state, because how an edit is read depends on what the field
        // held before it.
        for (const QString &edit : edits)
            f.state.editPasswordField(edit);
        QCOMPARE(f.state.passwordField(), field);
    }

    void typedOverPlaceholderIsSaved() {
        SignInFixture f({{"username", "ops"}, {"password", "held"}});
        for (const QString &edit :
             {QString(8, QChar(0x2022)) + "n", QStringLiteral("ne"), QStringLiteral("newpass")})
            f.state.editPasswordField(edit);
        f.server.enqueue(ScriptedAnswer{.status = 200});
        f.runAndSettle(&SignInState::emailMeACode);
        QCOMPARE(f.store->entries.value("password"), QStringLiteral("newpass"));
        // The user name is the screen's default, not the stored "ops": setApi() fills only the
        // password field, and saving a password stores the user field along with it.
        QCOMPARE(f.server.requests().first().header("Authorization"), basic("quelby:newpass"));
    }

    void typedBulletsCountAsThePlaceholder() {
        SignInFixture f({{"username", "ops"}, {"password", "held"}});
        // This equals the text already in the field, so the state cannot tell it from the
        // placeholder and does not save it. A password of exactly eight bullets therefore leaves
        // the held one in place.
        f.state.setPasswordField(QString(8, QChar(0x2022)));
        f.server.enqueue(ScriptedAnswer{.status = 200});
        f.runAndSettle(&SignInState::emailMeACode);
        QCOMPARE(f.store->entries.value("password"), QStringLiteral("held"));
    }

    void signInSucceeds() {
        SignInFixture f;
        QSignalSpy signedIn(&f.state, &SignInState::signedIn);
        // The spaces here and in the code are deliberate. The state passes both on as typed, and
        // the request is expected to carry "ops" and "123456" without them.
        f.state.setUserField(" ops ");
        f.state.setPasswordField("pw");
        f.state.setCodeField("123 456");
        f.server.enqueue(ScriptedAnswer::json(200, R"({"token":"t"})"));
        f.runAndSettle(&SignInState::signIn);
        QCOMPARE(signedIn.count(), 1);
        // signIn() gives run() no success text, so the line stays as cleared at the start; the
        // signal alone reports success.
        QVERIFY(!f.state.hasMessage());
        QVERIFY(f.api->signedIn());
        QCOMPARE(f.server.requests().first().body, QByteArray(R"({"code":"123456"})"));
        QCOMPARE(f.server.requests().first().header("Authorization"), basic("ops:pw"));
    }

    void refusalShowsTheMessageAndKeepsWhatWasTyped() {
        SignInFixture f;
        QSignalSpy signedIn(&f.state, &SignInState::signedIn);
        f.state.setPasswordField("typed");
        f.state.setCodeField("000000");
        f.server.enqueue(ScriptedAnswer{.status = 401, .headers = {{"WWW-Authenticate", "Basic"}}});
        f.runAndSettle(&SignInState::signIn);
        QCOMPARE(signedIn.count(), 0);
        QCOMPARE(f.state.message(), QStringLiteral("Wrong App Verdan username or password."));
        QVERIFY(f.state.messageIsError());
        QCOMPARE(f.state.passwordField(), QStringLiteral("typed"));
        // The password was saved before the request, and the refusal does not undo that. The next
        // attempt would save the field again, as it still differs from the placeholder.
        QCOMPARE(f.store->entries.value("password"), QStringLiteral("typed"));
    }

    void oneActionAtATime() {
        using namespace std::chrono_literals;
        SignInFixture f;
        // The delay holds the first action open while the other two calls are made. One answer is
        // enough, since only one request may arrive.
        f.server.enqueue(ScriptedAnswer{.status = 200, .delay = 300ms});
        f.state.emailMeACode();
        QVERIFY(f.state.busy());
        f.state.signIn();       // ignored while busy
        f.state.emailMeACode(); // likewise
        QTRY_VERIFY_WITH_TIMEOUT(!f.state.busy(), 5000);
        QCOMPARE(f.server.requests().size(), 1);
    }

    void messageClearedWhileTheNextActionRuns() {
        using namespace std::chrono_literals;
        SignInFixture f;
        f.server.enqueue(ScriptedAnswer{.status = 200});
        f.runAndSettle(&SignInState::emailMeACode);
        QVERIFY(f.state.hasMessage());
        f.server.enqueue(ScriptedAnswer{.status = 200, .delay = 200ms});
        // run() executes up to its first suspension before this call returns, so the old message
        // is already gone on the next line, well before the delayed answer.
        f.state.emailMeACode();
        QVERIFY(!f.state.hasMessage());
        QTRY_VERIFY_WITH_TIMEOUT(!f.state.busy(), 5000);
        QVERIFY(f.state.hasMessage());
    }

    void storeFailureEndsBusyWithAMessage() {
        SignInFixture f;
        // The save throws before the action is awaited, which is why no answer is queued and the
        // request list must stay empty.
        f.store->failWrites = true;
        f.runAndSettle(&SignInState::emailMeACode);
        QVERIFY(f.state.messageIsError());
        QCOMPARE(f.state.message(), QStringLiteral("Couldn't save the password on this computer."));
        QVERIFY(f.server.requests().isEmpty());
    }

    void stateGoneBeforeTheAnswer() {
        using namespace std::chrono_literals;
        SignInFixture f;
        // A second state on the heap, apart from the fixture's own, so it can be deleted in
        // mid-action while the client and the server live on.
        auto *state = new SignInState;
        state->setApi(f.api.get());
        f.server.enqueue(ScriptedAnswer{.status = 200, .delay = 200ms});
        state->emailMeACode();
        // From here the QPointer in run() is null, so the message and busy updates after the await
        // are skipped.
        delete state;
        // Waits for the request to arrive, because the check for leftover replies below would pass
        // trivially if none had been started yet.
        QVERIFY(f.server.waitForRequests(1));
        // The late completion runs to its end, which releases its reply, without touching the
        // deleted state (the sanitizer build fails on any touch).
        QTRY_VERIFY(f.api->client().findChildren<QNetworkReply *>().isEmpty());
        QCOMPARE(f.server.requests().first().path, QByteArray("/api/auth/email"));
    }
};

// The state is a plain QObject without a window, so a core application is enough for its timers
// and network traffic.
QTEST_GUILESS_MAIN(TestSignInState)
#include "tst_signinstate.moc"
