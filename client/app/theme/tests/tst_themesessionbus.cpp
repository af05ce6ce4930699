// The theme follows the desktop's light/dark setting the way the program meets it: through the
// session bus connection, with the portal on a bus that runs the system's session rules.
#include "colorscheme.h"
#include "fakeportal.h"
#include "privatebus.h"
#include "systemcolorscheme.h"
#include "theme.h"

#include <QAbstractAnimation>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

#include <cstdio>

namespace {

const QString portalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString portalPath = QStringLiteral("/org/freedesktop/portal/desktop");

} // namespace

class ThemeSessionBusTest : public QObject {
    Q_OBJECT

public:
    explicit ThemeSessionBusTest(QString address) : address_(std::move(address)) {}

private slots:
    void followsChangesWhileRunning();

private:
    bool settle();

    QString address_;
};

// Waits until everything the portal sent the program's connection so far has been handled: the
// portal answers in order, and the bus delivers each sender's messages in order.
bool ThemeSessionBusTest::settle() {
    const QDBusMessage call = QDBusMessage::createMethodCall(
        portalService, portalPath, QStringLiteral("org.freedesktop.portal.Settings"),
        QStringLiteral("Sync"));
    QDBusPendingCallWatcher watcher(QDBusConnection::sessionBus().asyncCall(call));
    QSignalSpy finished(&watcher, &QDBusPendingCallWatcher::finished);
    return finished.wait(5000) && !watcher.isError();
}

void ThemeSessionBusTest::followsChangesWhileRunning() {
    QDBusConnection portalBus = QDBusConnection::connectToBus(address_, QStringLiteral("portal"));
    QVERIFY(portalBus.isConnected());
    FakePortal portal(2); // prefer light
    QVERIFY(portalBus.registerObject(
        portalPath, &portal, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    QVERIFY(portalBus.registerService(portalService));

    // The program's own path: the system colour scheme on the session bus.
    auto *system = new SystemColorScheme;
    Theme theme(system);
    QVERIFY(system->followsChanges());
    QVERIFY(settle());
    QVERIFY(!theme.dark());
    QCOMPARE(theme.colors().background, ColorScheme::light().background);

    portal.change(FakePortal::appearance, FakePortal::colorSchemeKey, 1);
    QTRY_VERIFY(theme.dark());
    QTRY_COMPARE(theme.transition()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(theme.colors().background, ColorScheme::dark().background);
    QCOMPARE(theme.colors().primary, ColorScheme::dark().primary);

    portal.change(FakePortal::appearance, FakePortal::colorSchemeKey, 2);
    QTRY_VERIFY(!theme.dark());
    QTRY_COMPARE(theme.transition()->state(), QAbstractAnimation::Stopped);
    QCOMPARE(theme.colors().background, ColorScheme::light().background);

    portalBus.unregisterService(portalService);
    QDBusConnection::disconnectFromBus(QStringLiteral("portal"));
}

int main(int argc, char *argv[]) {
    // The session bus of this process is a fresh one, set before anything connects to it.
    PrivateBus bus;
    if (!bus.start(PrivateBus::Rules::Session)) {
        std::fprintf(stderr, "SKIP: %s\n", qPrintable(bus.errorString()));
        return 0;
    }
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.address().toUtf8());
    QGuiApplication app(argc, argv);
    ThemeSessionBusTest test(bus.address());
    return QTest::qExec(&test, argc, argv);
}

#include "tst_themesessionbus.moc"
