// Notices through a notification service on a private session bus: what is sent, how one
// replaces the last, activation and a bus without the service.
#include "privatebus.h"
#include "buildconfig.h"
#include "fakenotifications.h"
#include "freedesktopnotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

namespace {

const Notice down{QStringLiteral("Atlas Shop is down (503)"), {}};
const Notice back{QStringLiteral("Atlas Shop is up again (87 ms)"), {}};

} // namespace

class TestFreedesktopNotifier : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void sendsOneNoticeAsTheProgram();
    void eachNoticeReplacesTheLast();
    void closedNoticeIsNotReplaced();
    void bodyEscapedOnlyForMarkup_data();
    void bodyEscapedOnlyForMarkup();
    void defaultActionRaisesTheWindow();
    void otherActionsAndNoticesAreNotOurs();
    void withoutServiceNothingAndNoError();

private:
    // The service on a connection of its own, as a separate process would be.
    FakeNotifications *startService(QStringList capabilities = {QStringLiteral("actions")});
    // The notifier shows `notice` and the service has recorded `count` calls.
    bool shown(FreedesktopNotifier &notifier, const Notice &notice, qsizetype count);

    PrivateBus bus_;
    int round_ = 0;
    QString clientName_;
    QString serviceName_;
    std::unique_ptr<FakeNotifications> service_;
};

void TestFreedesktopNotifier::initTestCase() {
    // dbus-daemon is installed with the test dependencies: a bus that won't start is a failure,
    // not a reason to skip every case.
    QVERIFY2(bus_.start(), qPrintable(bus_.errorString()));
}

void TestFreedesktopNotifier::init() {
    // Quietly: any warning from the notifier or QtDBus fails the test (the offscreen platform's
    // note that it cannot raise windows aside).
    QTest::failOnWarning(
        QRegularExpression(QStringLiteral("^(?!This plugin does not support raise\\(\\)$)")));
    ++round_;
    clientName_ = QStringLiteral("client-%1").arg(round_);
    serviceName_ = QStringLiteral("service-%1").arg(round_);
    QVERIFY(QDBusConnection::connectToBus(bus_.address(), clientName_).isConnected());
}

void TestFreedesktopNotifier::cleanup() {
    service_.reset();
    QDBusConnection::disconnectFromBus(clientName_);
    QDBusConnection::disconnectFromBus(serviceName_);
}

FakeNotifications *TestFreedesktopNotifier::startService(QStringList capabilities) {
    if (!QDBusConnection::connectToBus(bus_.address(), serviceName_).isConnected())
        return nullptr;
    service_ = std::make_unique<FakeNotifications>(std::move(capabilities));
    return service_->publish(serviceName_) ? service_.get() : nullptr;
}

bool TestFreedesktopNotifier::shown(FreedesktopNotifier &notifier, const Notice &notice,
                                    qsizetype count) {
    notifier.notify(notice, nullptr);
    return QTest::qWaitFor([&] { return service_->calls.size() == count; }, 10000);
}

void TestFreedesktopNotifier::sendsOneNoticeAsTheProgram() {
    FakeNotifications *service = startService();
    QVERIFY(service);
    FreedesktopNotifier notifier{QDBusConnection(clientName_)};
    QVERIFY(shown(notifier,
                  {QStringLiteral("Atlas Shop is down (503)"),
                   QStringLiteral("Harbor Tracker is up again (87 ms)")},
                  1));

    const FakeNotifications::Call &call = service->calls.first();
    QCOMPARE(call.appName, QStringLiteral("App Verdan"));
    QCOMPARE(call.replacesId, 0u);
    QCOMPARE(call.appIcon, QString::fromLatin1(buildconfig::appId));
    QCOMPARE(call.summary, QStringLiteral("Atlas Shop is down (503)"));
    QCOMPARE(call.body, QStringLiteral("Harbor Tracker is up again (87 ms)"));
    QCOMPARE(call.actions.size(), 2); // key and label
    QCOMPARE(call.actions.first(), QStringLiteral("default"));
    QCOMPARE(call.hints.value(QStringLiteral("category")).toString(), QStringLiteral("network"));
    QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(),
             QString::fromLatin1(buildconfig::appId));
    QCOMPARE(call.expireTimeout, -1);
}

void TestFreedesktopNotifier::eachNoticeReplacesTheLast() {
    FakeNotifications *service = startService();
    QVERIFY(service);
    FreedesktopNotifier notifier{QDBusConnection(clientName_)};
    QVERIFY(shown(notifier, down, 1));
    const uint first = service->calls.first().id;
    QVERIFY(shown(notifier, back, 2));
    QCOMPARE(service->calls.at(1).replacesId, first);

    // Three at once: each waits for the answer before it, and a notice overtaken while it waited
    // is never shown; the last one always is, replacing the first.
    const Notice third{QStringLiteral("3"), {}}, fourth{QStringLiteral("4"), {}};
    notifier.notify(down, nullptr);
    notifier.notify(third, nullptr);
    notifier.notify(fourth, nullptr);
    QTRY_COMPARE(service->calls.last().summary, QStringLiteral("4"));
    QVERIFY(service->calls.size() <= 4);
    for (qsizetype i = 1; i < service->calls.size(); ++i) {
        QCOMPARE(service->calls.at(i).replacesId, first);
        QVERIFY(service->calls.at(i).summary != QStringLiteral("3"));
    }
}

void TestFreedesktopNotifier::closedNoticeIsNotReplaced() {
    FakeNotifications *service = startService();
    QVERIFY(service);
    FreedesktopNotifier notifier{QDBusConnection(clientName_)};
    QSignalSpy activated(&notifier, &Notifier::activated);
    QVERIFY(shown(notifier, down, 1));
    const uint first = service->calls.first().id;
    // Someone else's notification closing changes nothing.
    service->close(first + 1, 2);
    QVERIFY(shown(notifier, back, 2));
    QCOMPARE(service->calls.at(1).replacesId, first);

    // Ours closes as the operator activates it (some services say so before the action): it is
    // still activated, and the next notice is a new one. The service's signals arrive in order,
    // so once activated, the notifier has seen the close too.
    service->close(first, 2);
    service->invoke(first, QStringLiteral("default"));
    QTRY_COMPARE(activated.count(), 1);
    QVERIFY(shown(notifier, down, 3));
    QCOMPARE(service->calls.at(2).replacesId, 0u);
}

void TestFreedesktopNotifier::bodyEscapedOnlyForMarkup_data() {
    QTest::addColumn<QStringList>("capabilities");
    QTest::addColumn<QString>("body");

    QTest::newRow("plain body") << QStringList{QStringLiteral("body"), QStringLiteral("actions")}
                                << QStringLiteral("Fish & <Chips> is up again (87 ms)");
    QTest::newRow("body with markup")
        << QStringList{QStringLiteral("body"), QStringLiteral("body-markup")}
        << QStringLiteral("Fish &amp; &lt;Chips&gt; is up again (87 ms)");
}

void TestFreedesktopNotifier::bodyEscapedOnlyForMarkup() {
    QFETCH(QStringList, capabilities);
    QFETCH(QString, body);
    FakeNotifications *service = startService(capabilities);
    QVERIFY(service);
    FreedesktopNotifier notifier{QDBusConnection(clientName_)};
    QVERIFY(shown(notifier,
                  {QStringLiteral("A & B is down (503)"),
                   QStringLiteral("Fish & <Chips> is up again (87 ms)")},
                  1));
    // The summary is plain text by definition.
    QCOMPARE(service->calls.first().summary, QStringLiteral("A & B is down (503)"));
    QCOMPARE(service->calls.first().body, body);
}

void TestFreedesktopNotifier::defaultActionRaisesTheWindow() {
    FakeNotifications *service = startService();
    QVERIFY(service);
    FreedesktopNotifier notifier{QDBusConnection(clientName_)};
    QSignalSpy activated(&notifier, &Notifier::activated);

    QWindow window, other;
    window.resize(200, 100);
    other.resize(200, 100);
    window.show();
    other.show();
    other.requestActivate();
    QTRY_VERIFY(other.isActive());
    window.showMinimized();

    notifier.notify(down, &window);
    QTRY_COMPARE(service->calls.size(), 1);
    service->invoke(service->calls.first().id, QStringLiteral("default"));
    QTRY_COMPARE(activated.count(), 1);
    QVERIFY(!(window.windowStates() & Qt::WindowMinimized));
    QTRY_VERIFY(window.isActive());
    QCOMPARE(QGuiApplication::focusWindow(), &window);
}

void TestFreedesktopNotifier::otherActionsAndNoticesAreNotOurs() {
    FakeNotifications *service = startService();
    QVERIFY(service);
    FreedesktopNotifier notifier{QDBusConnection(clientName_)};
    QSignalSpy activated(&notifier, &Notifier::activated);
    QVERIFY(shown(notifier, down, 1));
    const uint id = service->calls.first().id;

    // The service's signals arrive in the order sent: once the last one counted, the others
    // have been looked at.
    service->invoke(id + 1, QStringLiteral("default"));
    service->invoke(id, QStringLiteral("snooze"));
    service->invoke(id, QStringLiteral("default"));
    QTRY_COMPARE(activated.count(), 1);
    QTest::qWait(0);
    QCOMPARE(activated.count(), 1);
}

void TestFreedesktopNotifier::withoutServiceNothingAndNoError() {
    // A bus without the service, then the service starting later: the next notice is shown.
    FreedesktopNotifier notifier{QDBusConnection(clientName_)};
    notifier.notify(down, nullptr);
    // The bus answers in order: once it has answered a ping sent after the notice, the notice's
    // own call has had its answer too.
    QDBusConnection client(clientName_);
    for (int i = 0; i < 2; ++i) {
        QDBusPendingCallWatcher ping(client.asyncCall(QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/"),
            QStringLiteral("org.freedesktop.DBus.Peer"), QStringLiteral("Ping"))));
        QSignalSpy pinged(&ping, &QDBusPendingCallWatcher::finished);
        QVERIFY(pinged.wait(5000));
    }
    FakeNotifications *service = startService();
    QVERIFY(service);
    QVERIFY(shown(notifier, back, 1));
    QCOMPARE(service->calls.first().summary, back.summary);
    QCOMPARE(service->calls.first().replacesId, 0u);

    // No bus at all: nothing either.
    FreedesktopNotifier unconnected{QDBusConnection(QStringLiteral("no-such-connection"))};
    unconnected.notify(down, nullptr);
}

QTEST_MAIN(TestFreedesktopNotifier)
#include "tst_freedesktopnotifier.moc"
