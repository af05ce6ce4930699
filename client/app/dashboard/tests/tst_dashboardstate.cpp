// The dashboard's refresh cycle, sign-out, filters and redeploys against a local HTTPS server.
#include "apifixture.h"
#include "appjson.h"
#include "blockingwait.h"
#include "dashboardstate.h"
#include "platformservices.h"

#include <QDateTime>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using appjson::named;

namespace {

// Stands in for the window's message area.
// What the window's message area would show, in order; it outlives the dashboard.
struct MessageArea {
    QStringList shown;
};

// A filled list is one half of what makes an app redeployable; the other half is the document's
// own switch. See canRedeploy.
const QByteArray coolifyMember = R"("coolify":[{"uuid":"u1","name":"svc"}])";

// Two apps that differ in platform and stack, so filters and searches can separate them, both able
// to be redeployed unless the switch is turned off.
QByteArray twoApps(bool redeployEnabled = true) {
    return appjson::document({named("Ledger", R"("web":"Browser","stack":["Go"],)" + coolifyMember),
                              named("Tidewater", R"("mobile":"Android",)" + coolifyMember)},
                             redeployEnabled);
}

// Shares no slug with twoApps(), so the rows on show tell which of two answers was applied.
QByteArray oneApp() {
    return appjson::document({named("Quill", R"("desktop":"macOS")")});
}

// A successful answer, held back by the given delay. A test uses a short delay to look at the
// loading state, or an hour to keep a request open until answerDelayedNow() lets it go.
ScriptedAnswer overview(QByteArray document, std::chrono::milliseconds delay = 0ms) {
    ScriptedAnswer answer = ScriptedAnswer::json(200, std::move(document));
    answer.delay = delay;
    return answer;
}

// The error text is put into the JSON unescaped, so it must not contain a double quote or a
// backslash. Apostrophes are fine.
ScriptedAnswer failure(int status, QByteArray error, std::chrono::milliseconds delay = 0ms) {
    ScriptedAnswer answer = ScriptedAnswer::json(status, R"({"error":")" + error + R"("})");
    answer.delay = delay;
    return answer;
}

// Both kinds are a 401 with the same body. The WWW-Authenticate header is the difference: with it
// the password was refused, without it the token.
ScriptedAnswer refusal(bool challenge) {
    ScriptedAnswer answer = failure(401, "Your session has expired. Sign in again.");
    if (challenge)
        answer.headers.append(
            qMakePair(QByteArray("WWW-Authenticate"), QByteArray(R"(Basic realm="App Verdan")")));
    return answer;
}

// Order matters in the setup: the store is filled before the client loads from it, and the
// dashboard gets the client after that. Members are destroyed in reverse, so the dashboard goes
// before the messages it reports to, and both go before the server and client of the base.
struct DashboardFixture : ApiFixture {
    DashboardFixture() {
        store->entries = {{"username", "quelby"}, {"password", "pw"}, {"token", "tok"}};
        blockingWait(api->load());
        state = std::make_unique<DashboardState>();
        state->setApi(api.get());
        // No context object is given, so the connection lasts as long as the outlet rather than
        // the dashboard. The closing test depends on this, because its message is raised after the
        // dashboard has been destroyed.
        QObject::connect(state->messages(), &MessageOutlet::raised,
                         [this](const QString &text) { messages.shown.append(text); });
    }

    // Opens with the given first answer and waits until it has been applied.
    void openWith(const ScriptedAnswer &answer) {
        // The answer is queued first so that it is there when the request arrives. The wait ends
        // on an overview or an error; a refused sign-in sets neither, so tests for that call
        // open() themselves.
        server.enqueue(answer);
        state->open();
        QTRY_VERIFY_WITH_TIMEOUT(state->hasOverview() || state->hasError(), 5000);
    }

    // Reads the rows of the list model, that is the apps left after filter and search, in the
    // order shown. appCount() is the number before filtering.
    QStringList shownSlugs() const {
        QStringList slugs;
        for (int i = 0; i < state->apps()->rowCount(); ++i)
            slugs.append(state->apps()->row(i).app.slug());
        return slugs;
    }

    MessageArea messages;
    std::unique_ptr<DashboardState> state;
};

} // namespace

// Every test builds its own fixture with its own server, store and client, so none depends on what
// another left behind.
class DashboardStateTest : public QObject {
    Q_OBJECT

private slots:
    void opensWithOneRefreshAndTheTimer() {
        DashboardFixture f;
        // The delay keeps the answer away long enough for the checks of the loading state below.
        f.server.enqueue(overview(twoApps(), 200ms));
        f.state->open();
        f.state->open(); // only once
        QVERIFY(f.server.waitForRequests(1));
        // Loading: nothing yet, and no pull indicator for a refresh nobody pulled.
        QVERIFY(!f.state->hasOverview());
        QVERIFY(!f.state->hasError());
        QVERIFY(!f.state->pullRefreshing());
        QTRY_VERIFY(f.state->hasOverview());

        // The second call to open() must not have sent a request of its own.
        QCOMPARE(f.server.requests().size(), 1);
        const RecordedRequest request = f.server.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, QByteArray("/api/overview"));
        QCOMPARE(request.header("X-Verdan-Token"), QByteArray("tok"));
        QCOMPARE(f.state->appCount(), 2);
        QCOMPARE(f.shownSlugs(), (QStringList{"ledger", "tidewater"}));

        QTimer *timer = f.state->refreshTimer();
        QVERIFY(timer->isActive());
        QVERIFY(!timer->isSingleShot());
        QCOMPARE(timer->interval(), 60000);
        // The first tick is due a full interval after opening, since opening has already
        // refreshed. The 5 seconds between this bound and the interval are slack for a slow
        // machine.
        QVERIFY(timer->remainingTime() > 55000);
    }

    void firstFailureThenTryAgain() {
        DashboardFixture f;
        f.openWith(failure(503, "Down for maintenance."));
        QVERIFY(!f.state->hasOverview());
        QCOMPARE(f.state->error(), QStringLiteral("Down for maintenance."));

        // The message stays while the new request runs.
        f.server.enqueue(overview(twoApps(), 200ms));
        // A manual refresh is all that "try again" takes. The error is cleared by the overview
        // that arrives and not by the start of the request, so the screen has something to show in
        // between.
        f.state->refresh();
        QVERIFY(f.server.waitForRequests(2));
        QVERIFY(f.state->hasError());
        QVERIFY(!f.state->hasOverview());
        QTRY_VERIFY(f.state->hasOverview());
        QVERIFY(!f.state->hasError());
    }

    void laterFailureKeepsTheAppsAndAddsTheError() {
        DashboardFixture f;
        f.openWith(overview(twoApps()));
        // Created after the first overview, so it counts two changes at the end: the error
        // appearing and the error going away.
        QSignalSpy errors(f.state.get(), &DashboardState::errorChanged);
        f.server.enqueue(failure(500, "Database unavailable."));
        f.state->refresh();
        QTRY_VERIFY(f.state->hasError());
        QCOMPARE(f.state->error(), QStringLiteral("Database unavailable."));
        QVERIFY(f.state->hasOverview());
        QCOMPARE(f.shownSlugs(), (QStringList{"ledger", "tidewater"}));

        f.server.enqueue(overview(oneApp()));
        f.state->refresh();
        QTRY_VERIFY(!f.state->hasError());
        QCOMPARE(f.shownSlugs(), QStringList{"quill"});
        QCOMPARE(errors.count(), 2);
    }

    void undecodableAnswerShowsTheConnectionMessage() {
        DashboardFixture f;
        // A 200 with a body that isn't JSON is treated like a failed connection. The expected text
        // comes from the exception itself, so rewording it doesn't break this test.
        f.openWith(ScriptedAnswer{.status = 200, .body = "not json"});
        QCOMPARE(f.state->error(), VerdanException::connection().message);
    }

    void refusalSignsOut_data() {
        QTest::addColumn<bool>("challenge");
        QTest::addColumn<bool>("afterSuccess");
        QTest::newRow("token refused, first load") << false << false;
        QTest::newRow("password refused, first load") << true << false;
        QTest::newRow("token refused, showing") << false << true;
        QTest::newRow("password refused, showing") << true << true;
    }
    void refusalSignsOut() {
        QFETCH(bool, challenge);
        QFETCH(bool, afterSuccess);
        DashboardFixture f;
        QSignalSpy signedOut(f.state.get(), &DashboardState::signedOut);
        if (afterSuccess) {
            f.openWith(overview(twoApps()));
            f.server.enqueue(refusal(challenge));
            f.state->refresh();
        } else {
            // The answer is queued and the dashboard opened by hand, because a refusal on the
            // first load leaves neither an overview nor an error to wait for.
            f.server.enqueue(refusal(challenge));
            f.state->open();
        }
        QTRY_COMPARE(signedOut.count(), 1);
        QVERIFY(!f.api->token());
        QVERIFY(!f.store->entries.contains("token"));
        // Signing out drops the token from memory and store but leaves the password.
        QCOMPARE(f.store->entries.value("password"), QStringLiteral("pw"));
        // The signal is the whole outcome: a refused refresh leaves no error on the screen and
        // raises no message.
        QVERIFY(!f.state->hasError());
        QVERIFY(f.messages.shown.isEmpty());
    }

    // Each refresh applies its own result when it completes, in completion order.
    void resultsApplyInCompletionOrder_data() {
        QTest::addColumn<bool>("slowSucceeds");
        QTest::addColumn<bool>("fastSucceeds");
        QTest::addColumn<QStringList>("finalSlugs");
        QTest::addColumn<bool>("finalError");
        QTest::newRow("slow success last") << true << true << QStringList{"quill"} << false;
        QTest::newRow("slow success after a failure")
            << true << false << QStringList{"quill"} << false;
        // Fast success shows ledger and tidewater; the slow failure then adds its error and leaves
        // those apps in place, because a failed refresh doesn't clear the list.
        QTest::newRow("slow failure after a success")
            << false << true << QStringList{"ledger", "tidewater"} << true;
    }
    void resultsApplyInCompletionOrder() {
        QFETCH(bool, slowSucceeds);
        QFETCH(bool, fastSucceeds);
        QFETCH(QStringList, finalSlugs);
        QFETCH(bool, finalError);
        DashboardFixture f;
        // The first answer waits until the test lets it go.
        f.server.enqueue(slowSucceeds ? overview(oneApp(), 1h) : failure(502, "Slow", 1h));
        f.state->open();
        // The first request must have taken the slow answer before the fast one is queued, or the
        // two could be swapped.
        QVERIFY(f.server.waitForRequests(1));
        f.server.enqueue(fastSucceeds ? overview(twoApps()) : failure(502, "Fast"));
        f.state->refresh();
        // The second answer arrives first and is shown at once...
        QTRY_VERIFY(f.state->hasOverview() || f.state->hasError());
        QCOMPARE(f.state->hasError(), !fastSucceeds);
        // ...then the first one, which wins because it completes last.
        f.server.answerDelayedNow();
        QTRY_VERIFY(f.server.requests().size() == 2 && f.state->hasError() == finalError &&
                    f.shownSlugs() == finalSlugs);
        // The expected state has been reached; this pause gives a late result the chance to
        // overwrite it before the state is checked again.
        QTest::qWait(100);
        QCOMPARE(f.shownSlugs(), finalSlugs);
        QCOMPARE(f.state->hasError(), finalError);
    }

    void timerTicksWithoutWaitingForRunningRefreshes() {
        DashboardFixture f;
        f.server.setHandler([](const RecordedRequest &) { return overview(twoApps(), 1h); });
        // Set before opening, and opening keeps it. At the usual minute the four requests below
        // would not arrive within the 30 seconds allowed.
        f.state->refreshTimer()->setInterval(40);
        f.state->open();
        // Several requests in flight at once: ticks are not skipped while one runs.
        QVERIFY(f.server.waitForRequests(4, 30000));
        QVERIFY(!f.state->hasOverview());
        f.server.answerDelayedNow();
        QTRY_VERIFY_WITH_TIMEOUT(f.state->hasOverview(), 10000);
    }

    void closingCancelsTheTimerAndIgnoresLateAnswers() {
        DashboardFixture f;
        bool gone = false;
        // The handler reads the flag by reference, so setting it later changes how the same
        // handler answers from then on.
        f.server.setHandler([&gone](const RecordedRequest &request) {
            ScriptedAnswer answer = request.path.startsWith("/api/redeploy/")
                                        ? ScriptedAnswer{.status = 202, .body = "{}"}
                                        : refusal(false);
            // Answered once the dashboard has gone. Requests that waited for one of the six
            // connections a host gets (a slow machine lets more ticks pile up) are answered as
            // they come.
            if (!gone)
                answer.delay = 1h;
            return answer;
        });
        // The queued answer goes to the first request and the handler serves those that follow, so
        // the dashboard is showing apps before anything is held back.
        f.server.enqueue(overview(twoApps()));
        f.state->open();
        QTRY_VERIFY(f.state->hasOverview());
        // Shortened after the first overview, so ticks add to the requests under way when the
        // dashboard closes.
        f.state->refreshTimer()->setInterval(50);
        f.state->startRedeploy("ledger", "Ledger");
        f.state->refresh(); // refused after the dashboard has gone
        f.state->pullRefresh();
        QVERIFY(f.server.waitForRequests(4, 30000));
        // Destroys the dashboard while its redeploy, its refreshes and its pull are still waiting.
        // The client lives on in the fixture, as it would in the window.
        f.state.reset();
        // Everything sent so far: the first overview and the replies still running.
        int requests = 1;
        // The replies are children of the network manager, which still holds them after the
        // dashboard has gone. Each running one adds 1, so with the first overview this is the
        // total that may ever reach the server.
        for (const QNetworkReply *reply : f.api->client().findChildren<QNetworkReply *>())
            requests += reply->isRunning();
        QSignalSpy finished(&f.api->client(), &QNetworkAccessManager::finished);
        // Has to come before the release: requests that were waiting for a connection reach the
        // handler afterwards and would otherwise be held back for an hour as well.
        gone = true;
        f.server.answerDelayedNow();
        QVERIFY(f.server.waitForRequests(requests, 30000));
        // One fewer than the requests, because the first overview finished before this spy
        // existed.
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), requests - 1, 10000);
        // Four timer intervals of 50 ms, enough for a surviving timer to send a request and spoil
        // the count below.
        QTest::qWait(200);
        // No more ticks; the late refusals sign nothing out; the message outlives the screen.
        QCOMPARE(f.server.requests().size(), requests);
        QCOMPARE(f.api->token(), std::optional<QString>(QStringLiteral("tok")));
        QCOMPARE(f.messages.shown, QStringList{"Ledger is redeploying."});
    }

    void pullIndicatorLastsUntilThatRefreshCompletes() {
        DashboardFixture f;
        f.openWith(overview(twoApps()));
        QSignalSpy pulling(f.state.get(), &DashboardState::pullRefreshingChanged);
        // Answers are taken in order, so the pull gets the slow one and the plain refresh after it
        // the fast one.
        f.server.enqueue(overview(twoApps(), 1h));
        f.server.enqueue(overview(twoApps()));
        QSignalSpy finished(&f.api->client(), &QNetworkAccessManager::finished);
        f.state->pullRefresh();
        QVERIFY(f.state->pullRefreshing());
        QVERIFY(f.server.waitForRequests(2));
        f.state->refresh(); // completes first; the pull still runs
        // The plain refresh is through at this point. The indicator belongs to the pull alone, so
        // a different refresh completing must leave it on.
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(f.state->pullRefreshing());
        f.server.answerDelayedNow();
        QTRY_VERIFY(!f.state->pullRefreshing());
        // One change to on and one to off; the refresh in between caused none.
        QCOMPARE(pulling.count(), 2);
    }

    void filterAndSearch() {
        DashboardFixture f;
        f.openWith(overview(twoApps()));
        QSignalSpy shown(f.state.get(), &DashboardState::shownCountChanged);

        f.state->setFilter("mobile");
        QCOMPARE(f.shownSlugs(), QStringList{"tidewater"});
        f.state->setFilter("mobile"); // the selected chip again keeps it
        QCOMPARE(f.state->filter(), QStringLiteral("mobile"));
        f.state->setFilter("Mobile"); // not a filter value
        QCOMPARE(f.state->filter(), QStringLiteral("mobile"));

        f.state->setQuery("  LEDGER ");
        // The query is stored trimmed and in lower case, so reading it back doesn't give what was
        // typed.
        QCOMPARE(f.state->query(), QStringLiteral("ledger"));
        QCOMPARE(f.state->shownCount(), 0); // "No apps match."
        f.state->setFilter("all");
        QCOMPARE(f.shownSlugs(), QStringList{"ledger"});
        f.state->setQuery("go");
        QCOMPARE(f.shownSlugs(), QStringList{"ledger"});
        // The count went 2 to 1 with "mobile", 1 to 0 with "ledger" and 0 to 1 with "all".
        // Searching for "go" shows Ledger again, 1 to 1, so it sends no signal; neither do the
        // repeated and the unknown filter.
        QCOMPARE(shown.count(), 3);

        // Filter and query survive a refresh and apply to the new apps.
        f.server.enqueue(overview(appjson::document(
            {named("Ledger"), named("Gopher", R"("web":"x")"), named("Tidewater")})));
        f.state->refresh();
        // The total shows that the new overview has been applied. The query "go" now finds Gopher
        // by name, while Ledger came back without its "Go" stack and drops out.
        QTRY_COMPARE(f.state->appCount(), 3);
        QCOMPARE(f.shownSlugs(), QStringList{"gopher"});
    }

    void noAppsAtAll() {
        DashboardFixture f;
        f.openWith(overview(appjson::document({})));
        // An empty list is still an answer, so the dashboard must not look as if it were loading.
        QVERIFY(f.state->hasOverview());
        QCOMPARE(f.state->shownCount(), 0);
    }

    // The choices are the same for every dashboard and are read without creating one. Their order
    // is the order of the filter chips.
    void filterChoices() {
        QStringList shown;
        for (const QVariant &choice : DashboardState::filterChoices())
            shown.append(choice.toMap().value("value").toString() + '=' +
                         choice.toMap().value("label").toString());
        QCOMPARE(shown, (QStringList{"all=All", "web=Web", "mobile=Mobile", "desktop=Desktop",
                                     "other=Other"}));
    }

    void canRedeploy_data() {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("coolify");
        QTest::addColumn<bool>("offered");
        QTest::newRow("enabled, coolify") << true << true << true;
        QTest::newRow("enabled, no coolify") << true << false << false;
        QTest::newRow("disabled, coolify") << false << true << false;
        QTest::newRow("disabled, no coolify") << false << false << false;
    }
    void canRedeploy() {
        QFETCH(bool, enabled);
        QFETCH(bool, coolify);
        QFETCH(bool, offered);
        DashboardFixture f;
        // An empty coolify list counts as none. The switch applies to the whole document and the
        // list to one app, and both are needed for the offer.
        f.openWith(overview(appjson::document(
            {named("Ledger", coolify ? coolifyMember : QByteArray(R"("coolify":[])"))}, enabled)));
        QCOMPARE(f.state->apps()
                     ->data(f.state->apps()->index(0), AppListModel::CanRedeployRole)
                     .toBool(),
                 offered);
    }

    void redeploySucceeds() {
        DashboardFixture f;
        f.openWith(overview(twoApps()));
        // The delay leaves time to see the mark that is set when the request starts.
        f.server.enqueue(ScriptedAnswer{.status = 202, .body = "{}", .delay = 200ms});
        f.state->startRedeploy("tidewater", "Tidewater");
        // Marked at once, before the answer.
        QVERIFY(f.state->redeploying().contains("tidewater"));
        const QModelIndex row = f.state->apps()->index(1);
        QCOMPARE(f.state->apps()->data(row, AppListModel::RedeployingRole).toBool(), true);
        QCOMPARE(f.state->apps()->data(row, AppListModel::RedeployTextRole).toString(),
                 QStringLiteral("Redeploying\u2026"));
        QTRY_COMPARE(f.messages.shown, QStringList{"Tidewater is redeploying."});
        const RecordedRequest request = f.server.requests().last();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QByteArray("/api/redeploy/tidewater"));

        // Stays marked through refreshes, and cannot be started again.
        f.server.enqueue(overview(twoApps()));
        // Created after the redeploy's message, so the refresh is the one reply it waits for. The
        // overview it brings must not clear the mark, though it replaces the apps.
        QSignalSpy finished(&f.api->client(), &QNetworkAccessManager::finished);
        f.state->refresh();
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(f.state->redeploying().contains("tidewater"));
        QCOMPARE(f.state->apps()
                     ->data(f.state->apps()->index(1), AppListModel::RedeployingRole)
                     .toBool(),
                 true);
        f.state->startRedeploy("tidewater", "Tidewater");
        QTest::qWait(100);
        // The first overview, the redeploy and the refresh make three. The second start, for an
        // app still marked, sent nothing, and the wait before gave a stray request time to arrive.
        QCOMPARE(f.server.requests().size(), 3);
    }

    void redeployFails_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("challenge");
        QTest::addColumn<QString>("message");
        QTest::newRow("conflict") << 409 << false << "Tidewater can't be redeployed.";
        QTest::newRow("token refused")
            << 401 << false << "Your session has expired. Sign in again.";
        QTest::newRow("password refused")
            << 401 << true << "Wrong App Verdan username or password.";
    }
    void redeployFails() {
        QFETCH(int, status);
        QFETCH(bool, challenge);
        QFETCH(QString, message);
        DashboardFixture f;
        QSignalSpy signedOut(f.state.get(), &DashboardState::signedOut);
        f.openWith(overview(twoApps()));
        // The server sends the very text that is expected, so the message area should show it once
        // and unchanged.
        ScriptedAnswer answer = failure(status, message.toUtf8());
        if (challenge)
            answer.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Basic")));
        f.server.enqueue(answer);
        f.state->startRedeploy("tidewater", "Tidewater");
        QTRY_COMPARE(f.messages.shown, QStringList{message});
        // Unlike after a success, the mark is taken off, so the app can be redeployed again.
        QVERIFY(!f.state->redeploying().contains("tidewater"));
        QCOMPARE(f.state->apps()
                     ->data(f.state->apps()->index(1), AppListModel::RedeployingRole)
                     .toBool(),
                 false);
        // Refusals here do not sign out.
        QCOMPARE(signedOut.count(), 0);
        // The same 401 would end the session if a refresh had received it; here it costs the user
        // one message and the token stays.
        QVERIFY(f.api->token());
    }

    void menuSignsOut_data() {
        QTest::addColumn<bool>("forget");
        QTest::newRow("sign out") << false;
        QTest::newRow("sign out and forget password") << true;
    }
    void menuSignsOut() {
        QFETCH(bool, forget);
        DashboardFixture f;
        f.openWith(overview(twoApps()));
        QSignalSpy signedOut(f.state.get(), &DashboardState::signedOut);
        // Both calls drop the token; forgetting drops the saved password too, in memory and in the
        // store.
        forget ? f.state->forgetEverything() : f.state->signOut();
        QTRY_COMPARE(signedOut.count(), 1);
        QVERIFY(!f.api->token());
        QVERIFY(!f.store->entries.contains("token"));
        QCOMPARE(f.api->hasPassword(), !forget);
        QCOMPARE(f.store->entries.contains("password"), !forget);
    }

    // A store that cannot remove the token (a locked keyring, a damaged file) does not keep
    // the dashboard: the client forgets the token in memory, the dashboard ends at once and the
    // window's message area tells what was left once the store has answered.
    void signingOutEndsWhateverTheStoreSays_data() {
        // The kind is kept as an int in the table and turned back into the enum where the store is
        // set up.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("problem");
        const QString unavailable = "Signed out, but the saved sign-in couldn't be removed from "
                                    "this computer, so the next start may sign in again.";
        const QString damaged = "Signed out. The saved sign-in was damaged and has been removed.";
        const int locked = int(CredentialStoreError::Kind::Unavailable);
        const int broken = int(CredentialStoreError::Kind::Damaged);
        QTest::newRow("sign out, unavailable") << locked << "sign out" << unavailable;
        QTest::newRow("sign out, damaged") << broken << "sign out" << damaged;
        QTest::newRow("forget, unavailable") << locked << "forget" << unavailable;
        QTest::newRow("forget, damaged") << broken << "forget" << damaged;
        QTest::newRow("token refused, unavailable") << locked << "refused" << unavailable;
        QTest::newRow("token refused, damaged") << broken << "refused" << damaged;
    }
    void signingOutEndsWhateverTheStoreSays() {
        QFETCH(int, kind);
        QFETCH(QString, how);
        QFETCH(QString, problem);
        DashboardFixture f;
        f.openWith(overview(twoApps()));
        // From here on, removals in the store fail with this kind. It is set after opening so that
        // loading and the first overview aren't touched.
        f.store->failRemoves = CredentialStoreError::Kind(kind);
        QSignalSpy signedOut(f.state.get(), &DashboardState::signedOut);
        if (how == "sign out") {
            f.state->signOut();
        } else if (how == "forget") {
            f.state->forgetEverything();
        } else {
            // The third way out is a refused refresh. It must end the same way as the two menu
            // entries, with the same message.
            f.server.enqueue(refusal(false));
            f.state->refresh();
        }
        QTRY_COMPARE(signedOut.count(), 1);
        QVERIFY(!f.api->token());
        QVERIFY(!f.api->signedIn());
        // What the client remembers follows the user's choice even though the store failed: the
        // password is gone from memory after "forget" and kept otherwise.
        QCOMPARE(f.api->hasPassword(), how != "forget");
        QVERIFY(f.store->entries.contains("token")); // the double removed nothing
        // Waits separately from the signal, since the message depends on the store's answer and
        // may come after the dashboard has ended.
        QTRY_COMPARE(f.messages.shown, QStringList{problem});
    }

    // A store that does not answer (a keyring waiting for a prompt nobody answers) keeps
    // nothing: the dashboard ends at once, with the fields already cleared.
    void signingOutDoesNotWaitForTheStore_data() {
        QTest::addColumn<bool>("forget");
        QTest::newRow("sign out") << false;
        QTest::newRow("sign out and forget password") << true;
    }
    void signingOutDoesNotWaitForTheStore() {
        QFETCH(bool, forget);
        DashboardFixture f;
        f.openWith(overview(twoApps()));
        // Slow enough that the removal is still under way when the checks right after the call
        // run.
        f.store->delay = 1s;
        QSignalSpy signedOut(f.state.get(), &DashboardState::signedOut);
        forget ? f.state->forgetEverything() : f.state->signOut();
        // A plain comparison, not a waiting one: running the event loop here would hide a sign-out
        // that waits for the store.
        QCOMPARE(signedOut.count(), 1); // before the call returned
        QVERIFY(!f.api->token());
        QCOMPARE(f.api->hasPassword(), !forget);
        QVERIFY(f.store->entries.contains("token")); // still being removed
        // The removal finishes behind, with nothing to say.
        QTRY_VERIFY_WITH_TIMEOUT(!f.store->entries.contains("token"), 5000);
        QVERIFY(f.messages.shown.isEmpty());
    }

    // During an outage the last overview stays, but the charts' window moves on with the clock
    // at every rebuild: a failed refresh and a change of width rebuild too.
    void chartWindowMovesDuringAnOutage_data() {
        QTest::addColumn<bool>("byWidth");
        QTest::newRow("failed refresh") << false;
        QTest::newRow("change of width") << true;
    }
    void chartWindowMovesDuringAnOutage() {
        QFETCH(bool, byWidth);
        const qint64 startMs = QDateTime::currentMSecsSinceEpoch();
        // Declared before the fixture and read by reference, so the test moves the dashboard's
        // time by changing this variable, and it outlives the dashboard that reads it.
        chartcards::Instant clock{std::chrono::milliseconds(startMs)};
        DashboardFixture f;
        f.state->setClock([&clock] { return clock; });
        f.state->setBodyWidth(1100);
        f.state->setHours(1);
        // One sample as a JSON array, with its time in milliseconds counted back from the start.
        // The 42 is the figure that the RAM chart shows as its current value.
        const auto sample = [&](qint64 minutesAgo) {
            return "[" + QByteArray::number(startMs - minutesAgo * 60'000) + ",42,10,3.1]";
        };
        // Samples 20 and 10 minutes old both lie within the one-hour window set above, so the
        // charts have something to draw.
        f.openWith(overview(R"({"apps":[],"server":{"cores":4,"totalGb":8,"samples":[)" +
                            sample(20) + "," + sample(10) + R"(]},"redeployEnabled":true})"));
        QCOMPARE(f.state->ramChart().currentText, QStringLiteral("42%"));
        QVERIFY(f.state->ramChart().hasChart());

        // The samples are now 80 and 70 minutes old, so both have left the window. Moving the
        // clock rebuilds nothing by itself; one of the two branches below has to do that.
        clock += std::chrono::hours(1); // an hour without an answer
        if (byWidth) {
            // A width other than the 1100 set above, so that it counts as a change.
            f.state->setBodyWidth(1000);
        } else {
            f.server.enqueue(failure(503, "Down."));
            f.state->refresh();
            QTRY_VERIFY(f.state->hasError());
        }
        // An en dash stands for no current value. The old 42% must not stay on show as if it were
        // fresh.
        QCOMPARE(f.state->ramChart().currentText, QStringLiteral("\u2013"));
        QCOMPARE(f.state->ramChart().fullSubtitle, QStringLiteral("Collecting data\u2026"));
        QCOMPARE(f.state->cpuChart().currentText, QStringLiteral("\u2013"));
        QVERIFY(!f.state->ramChart().hasChart());
    }

    void openWebsiteOpensTheServiceFront() {
        DashboardFixture f;
        QList<QUrl> opened;
        // A reference to the launcher shared by the whole process, so replacing it affects
        // everything that opens an address until it is put back.
        auto &launcher = platformServices().urlLauncher;
        const auto saved = launcher;
        launcher = [&opened](const QUrl &url) {
            opened.append(url);
            return true;
        };
        f.state->openWebsite();
        // Restored before the comparison, because a failing QCOMPARE returns at once and would
        // leave behind a launcher that refers to a local list.
        launcher = saved;
        // The site is the root of the server the client talks to, port included, and not a fixed
        // address.
        QCOMPARE(opened,
                 QList<QUrl>{QUrl(QStringLiteral("https://127.0.0.1:%1/").arg(f.server.port()))});
    }
};

// The state is tested without its window, so a core application is enough; it supplies the event
// loop that timers and network replies need.
QTEST_GUILESS_MAIN(DashboardStateTest)
#include "tst_dashboardstate.moc"
