// The dashboard's refreshes feed the notices: successful ones only, and each dashboard anew.
#include "apifixture.h"
#include "appjson.h"
#include "blockingwait.h"
#include "dashboardstate.h"
#include "notifier.h"

#include <QSignalSpy>
#include <QTest>

using appjson::named;

namespace {

class RecordingNotifier : public Notifier {
public:
    QStringList sent;

protected:
    void send(const Notice &notice) override { sent.append(notice.summary); }
};

ScriptedAnswer atlas(const QByteArray &status) {
    return ScriptedAnswer::json(
        200,
        appjson::document({named("Atlas", R"("url":"https://atlas.example","status":)" + status)}));
}

const QByteArray up = R"({"up":true,"code":200,"ms":87})";
const QByteArray down = R"({"up":false,"code":503})";

} // namespace

class TestDashboardNotices : public QObject {
    Q_OBJECT

private slots:
    void successfulRefreshesOfOneDashboard() {
        ApiFixture f;
        f.store->entries = {{"username", "quelby"}, {"password", "pw"}, {"token", "tok"}};
        blockingWait(f.api->load());
        RecordingNotifier notifier;
        // Refreshes once with the answer and waits until its overview has been applied.
        const auto refreshed = [&](DashboardState &state, const ScriptedAnswer &answer) {
            QSignalSpy applied(&state, &DashboardState::overviewChanged);
            f.server.enqueue(answer);
            state.refresh();
            return applied.wait(10000);
        };

        auto state = std::make_unique<DashboardState>();
        state->setApi(f.api.get());
        state->setNotifier(&notifier);
        QVERIFY(refreshed(*state, atlas(up)));
        QVERIFY(notifier.sent.isEmpty());

        // A failed refresh in between: compared with the last successful one.
        f.server.enqueue(ScriptedAnswer::json(500, R"({"error":"Busy."})"));
        state->refresh();
        QTRY_VERIFY(state->hasError());
        QVERIFY(refreshed(*state, atlas(down)));
        QCOMPARE(notifier.sent, QStringList{"Atlas is down (503)"});

        // A new dashboard (a new sign-in) starts with no earlier state.
        state = std::make_unique<DashboardState>();
        state->setApi(f.api.get());
        state->setNotifier(&notifier);
        QVERIFY(refreshed(*state, atlas(down)));
        QCOMPARE(notifier.sent.size(), 1);
        QVERIFY(refreshed(*state, atlas(up)));
        QCOMPARE(notifier.sent, (QStringList{"Atlas is down (503)", "Atlas is up again (87 ms)"}));
    }
};

QTEST_MAIN(TestDashboardNotices)
#include "tst_dashboardnotices.moc"
