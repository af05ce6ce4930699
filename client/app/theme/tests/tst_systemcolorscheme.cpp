/*
 * Checks that SystemColorScheme turns the portal's colour setting into its dark flag, and that it
 * stays light when there is nothing to ask. One private bus serves the whole run, while each test
 * row opens its own client connection and, where needed, a portal connection, both closed again in
 * cleanup(). Tests start the fake portal before they build the watcher. They then call settle() as
 * a barrier, which lets them assert that a change signal did not come without sleeping.
 */
#include "fakeportal.h"
#include "privatebus.h"
#include "systemcolorscheme.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString busService = QStringLiteral("org.freedesktop.DBus");

} // namespace

class SystemColorSchemeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void followsInitialSetting_data();
    void followsInitialSetting();
    void followsLiveChanges();
    void ignoresOtherSettings_data();
    void ignoresOtherSettings();
    void staysLightWithoutPortal();
    void staysLightWithoutBus();

private:
    void startPortal(std::optional<uint> colorScheme);
    bool settle(const QString &service);

    PrivateBus bus_;
    // Goes into the connection names: the first row uses client-1 and portal-1, the next client-2
    // and portal-2. QtDBus finds connections by name, so a fresh name keeps a row from picking up
    // an earlier row's connection.
    int round_ = 0;
    QString clientName_;
    QString portalName_;
    std::unique_ptr<FakePortal> portal_;
};

// A skip here skips every test in the class, since none can do without the bus address.
void SystemColorSchemeTest::initTestCase() {
    if (!bus_.start())
        QSKIP(qPrintable(bus_.errorString()));
}

void SystemColorSchemeTest::init() {
    // "Silently": any warning from the watcher or QtDBus fails the test.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    ++round_;
    clientName_ = QStringLiteral("client-%1").arg(round_);
    portalName_ = QStringLiteral("portal-%1").arg(round_);
    // QtDBus keeps the connection under this name, so the tests reach it later with
    // QDBusConnection(clientName_) alone.
    QVERIFY(QDBusConnection::connectToBus(bus_.address(), clientName_).isConnected());
}

// Runs after every row, failed ones too. Rows without a portal never opened portalName_;
// disconnecting an unknown name does nothing.
void SystemColorSchemeTest::cleanup() {
    portal_.reset();
    QDBusConnection::disconnectFromBus(clientName_);
    QDBusConnection::disconnectFromBus(portalName_);
}

// An empty `colorScheme` stands for a portal that does not know the setting.
void SystemColorSchemeTest::startPortal(std::optional<uint> colorScheme) {
    QDBusConnection bus = QDBusConnection::connectToBus(bus_.address(), portalName_);
    QVERIFY(bus.isConnected());
    // registerObject() takes no ownership, so portal_ keeps the object alive until cleanup().
    portal_ = std::make_unique<FakePortal>(colorScheme);
    QVERIFY(
        bus.registerObject(portalPath, portal_.get(),
                           QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    // The name is claimed last: whoever sees the service on the bus also finds the object at its
    // path.
    QVERIFY(bus.registerService(portalService));
}

// Waits until the watcher has handled everything `service` sent its connection so far: the bus
// keeps each sender's messages in order, and so does the delivery to this thread. The fake portal
// answers Sync on its own thread, as it answers Read; the bus itself answers Ping.
bool SystemColorSchemeTest::settle(const QString &service) {
    const bool portal = service == portalService;
    const QDBusMessage call =
        portal ? QDBusMessage::createMethodCall(service, portalPath,
                                                QStringLiteral("org.freedesktop.portal.Settings"),
                                                QStringLiteral("Sync"))
               : QDBusMessage::createMethodCall(service, QStringLiteral("/"),
                                                QStringLiteral("org.freedesktop.DBus.Peer"),
                                                QStringLiteral("Ping"));
    // The call must go out on the watcher's own connection, because the order of messages only
    // holds within one connection.
    QDBusPendingCallWatcher watcher(QDBusConnection(clientName_).asyncCall(call));
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    // The spy cannot come too late, as the finished signal is delivered by the event loop, which
    // runs only inside wait(). No reply within five seconds or an error reply both give false.
    return finished.wait(5000) && !watcher.isError();
}

// Only the value 1 means dark; 2, 0 and a missing setting all have to read as light.
void SystemColorSchemeTest::followsInitialSetting_data() {
    QTest::addColumn<std::optional<uint>>("setting");
    QTest::addColumn<bool>("dark");

    QTest::newRow("prefer dark") << std::optional<uint>(1) << true;
    QTest::newRow("prefer light") << std::optional<uint>(2) << false;
    QTest::newRow("no preference") << std::optional<uint>(0) << false;
    QTest::newRow("setting unknown to the portal") << std::optional<uint>() << false;
}

void SystemColorSchemeTest::followsInitialSetting() {
    QFETCH(std::optional<uint>, setting);
    QFETCH(bool, dark);
    startPortal(setting);

    SystemColorScheme scheme{QDBusConnection(clientName_)};
    QSignalSpy changed(&scheme, &SystemColorScheme::darkChanged);
    QVERIFY(!scheme.dark()); // until the portal has answered
    QVERIFY(settle(portalService));

    QCOMPARE(scheme.dark(), dark);
    // The watcher starts out light, so only the "prefer dark" row has a change to announce.
    QCOMPARE(changed.count(), dark ? 1 : 0);
}

void SystemColorSchemeTest::followsLiveChanges() {
    startPortal(2);
    SystemColorScheme scheme{QDBusConnection(clientName_)};
    QSignalSpy changed(&scheme, &SystemColorScheme::darkChanged);
    QVERIFY(scheme.followsChanges());
    // The initial answer is handled before the first change, so it cannot mix with the signals
    // counted below.
    QVERIFY(settle(portalService));
    QVERIFY(!scheme.dark());

    portal_->change(FakePortal::appearance, FakePortal::colorSchemeKey, 1);
    QTRY_COMPARE(changed.count(), 1);
    QVERIFY(scheme.dark());

    // Uses 0 rather than 2, so that losing the preference is also shown to end dark.
    portal_->change(FakePortal::appearance, FakePortal::colorSchemeKey, 0);
    QTRY_COMPARE(changed.count(), 2);
    QVERIFY(!scheme.dark());
}

// Each row gets one half of the setting's name right and the other wrong, so a watcher that
// compares only the key or only the namespace fails one of them.
void SystemColorSchemeTest::ignoresOtherSettings_data() {
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("key");

    QTest::newRow("other key") << QString::fromLatin1(FakePortal::appearance)
                               << QStringLiteral("contrast");
    QTest::newRow("other namespace") << QStringLiteral("org.gnome.desktop.interface")
                                     << QString::fromLatin1(FakePortal::colorSchemeKey);
}

void SystemColorSchemeTest::ignoresOtherSettings() {
    QFETCH(QString, group);
    QFETCH(QString, key);
    startPortal(2);
    SystemColorScheme scheme{QDBusConnection(clientName_)};
    QSignalSpy changed(&scheme, &SystemColorScheme::darkChanged);
    QVERIFY(settle(portalService));

    // The value 1 would turn the scheme dark if the name were taken for the right one.
    portal_->change(group, key, 1);
    // The change signal and the Sync reply leave the portal in that order. Once the reply is in, a
    // count of zero means the signal was ignored, not that it is still on its way.
    QVERIFY(settle(portalService));

    QVERIFY(!scheme.dark());
    QCOMPARE(changed.count(), 0);
}

void SystemColorSchemeTest::staysLightWithoutPortal() {
    SystemColorScheme scheme{QDBusConnection(clientName_)};
    QSignalSpy changed(&scheme, &SystemColorScheme::darkChanged);
    QVERIFY(settle(busService)); // the bus itself has answered "no such service" by now

    QVERIFY(!scheme.dark());
    QCOMPARE(changed.count(), 0);
}

// A name that was never connected gives a disconnected QDBusConnection; the watcher must accept it
// and report that it follows nothing.
void SystemColorSchemeTest::staysLightWithoutBus() {
    const SystemColorScheme scheme{QDBusConnection(QStringLiteral("never-connected"))};
    QVERIFY(!scheme.dark());
    QVERIFY(!scheme.followsChanges());
}

QTEST_GUILESS_MAIN(SystemColorSchemeTest)
#include "tst_systemcolorscheme.moc"
