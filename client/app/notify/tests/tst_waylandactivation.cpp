// Activating a notice under a real Wayland compositor (a headless sway, started by
// testkit/wayland/wayland-session.sh), with the notification service on a private bus: the
// compositor gives a window the focus only with an activation token, which the service sends just
// before the action. Another program's window holds the focus when the notice is clicked.
#include "fakenotifications.h"
#include "freedesktopnotifier.h"
#include "privatebus.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QPainter>
#include <QProcess>
#include <QRasterWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

constexpr char ourAppId[] = "verdan-activation-test";
constexpr char otherAppId[] = "verdan-other-window";
const Notice down{QStringLiteral("Atlas Shop is down (503)"), {}};

class PaintedWindow : public QRasterWindow {
protected:
    void paintEvent(QPaintEvent *) override {
        QPainter(this).fillRect(QRect(QPoint(), size()), Qt::darkCyan);
    }
};

// The app id of the window the compositor has given the keyboard focus, as its own tool says.
QString focusedAppId() {
    QProcess reader;
    reader.start(QStringLiteral(FOCUSED_APP_ID), {});
    if (!reader.waitForFinished(5000))
        return {};
    return QString::fromUtf8(reader.readAllStandardOutput()).trimmed();
}

// A token from the compositor, asked for as a notification server asks for one.
QString newActivationToken() {
    QProcess client;
    client.start(QStringLiteral(XDG_TOKEN_CLIENT), {});
    if (!client.waitForFinished(5000) || client.exitCode() != 0)
        return {};
    return QString::fromLatin1(client.readAllStandardOutput()).trimmed();
}

} // namespace

class TestWaylandActivation : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void clickWithTokenFocusesTheWindow();
    void clickWithoutTokenLeavesTheFocus();

private:
    // Shows the notice and clicks it, with `token` sent first unless it is empty.
    bool clickNotice(const QString &token);

    PrivateBus bus_;
    std::unique_ptr<FakeNotifications> service_;
    std::unique_ptr<FreedesktopNotifier> notifier_;
    PaintedWindow window_;
    QProcess other_;
};

void TestWaylandActivation::initTestCase() {
    if (QGuiApplication::platformName() != QLatin1String("wayland") ||
        qEnvironmentVariableIsEmpty("SWAYSOCK"))
        QSKIP("needs a sway session (wayland-session.sh)");
    QVERIFY2(bus_.start(), qPrintable(bus_.errorString()));
    QVERIFY(QDBusConnection::connectToBus(bus_.address(), QStringLiteral("service")).isConnected());
    QVERIFY(QDBusConnection::connectToBus(bus_.address(), QStringLiteral("client")).isConnected());
    service_ = std::make_unique<FakeNotifications>();
    QVERIFY(service_->publish(QStringLiteral("service")));
    notifier_ = std::make_unique<FreedesktopNotifier>(QDBusConnection(QStringLiteral("client")));

    window_.resize(320, 200);
    window_.show();
    QTRY_COMPARE(focusedAppId(), QString::fromLatin1(ourAppId));
}

// Another program's window opens and takes the focus, as a browser would while the dashboard
// waits behind it.
void TestWaylandActivation::init() {
    other_.setProcessChannelMode(QProcess::ForwardedChannels);
    other_.start(QStringLiteral(OTHER_WINDOW), {QString::fromLatin1(otherAppId)});
    QVERIFY(other_.waitForStarted());
    QTRY_COMPARE(focusedAppId(), QString::fromLatin1(otherAppId));
    QTRY_VERIFY(!window_.isActive());
}

void TestWaylandActivation::cleanup() {
    other_.kill();
    other_.waitForFinished();
}

bool TestWaylandActivation::clickNotice(const QString &token) {
    const qsizetype before = service_->calls.size();
    notifier_->notify(down, &window_);
    if (!QTest::qWaitFor([&] { return service_->calls.size() == before + 1; }, 5000))
        return false;
    QSignalSpy activated(notifier_.get(), &Notifier::activated);
    service_->invoke(service_->calls.last().id, QStringLiteral("default"), token);
    return activated.wait(5000);
}

void TestWaylandActivation::clickWithTokenFocusesTheWindow() {
    const QString token = newActivationToken();
    QVERIFY(!token.isEmpty());
    QVERIFY(clickNotice(token));
    QTRY_COMPARE(focusedAppId(), QString::fromLatin1(ourAppId));
    QTRY_VERIFY(window_.isActive());
}

// The control: without the token the compositor keeps the focus where it is.
void TestWaylandActivation::clickWithoutTokenLeavesTheFocus() {
    QVERIFY(clickNotice({}));
    QTest::qWait(1000);
    QCOMPARE(focusedAppId(), QString::fromLatin1(otherAppId));
}

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QString::fromLatin1(ourAppId));
    TestWaylandActivation test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_waylandactivation.moc"
