// The notifier on a real Windows shell (Wine's explorer.exe on an X display): the icon and
// its balloon reach the notification area, the events the shell sends for it activate the
// notice, and the icon follows the notifier's life and Explorer's restarts.
#include "shellprobe_win.h"
#include "traynotifier_win.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include <memory>

class TestTrayNotifier : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void platformNotifierIsTheTray();
    void firstNoticeAddsTheIcon();
    void shellEvents_data();
    void shellEvents();
    void clickRaisesTheWindow();
    void iconComesBackWithExplorer();
    void iconGoesWithTheNotifier();

private:
    // One for the table of events: under Wine each icon's life costs about 2 s.
    std::unique_ptr<TrayNotifier> shared_;
};

namespace {

const Notice notice{QStringLiteral("Atlas Shop is down (503)"), {}};

void notifyWithoutWindow(TrayNotifier &notifier) {
    notifier.notify(notice, nullptr);
}

} // namespace

void TestTrayNotifier::initTestCase() {
    shared_ = std::make_unique<TrayNotifier>();
    notifyWithoutWindow(*shared_);
    QVERIFY(shared_->trayIcon().isAdded());
}

void TestTrayNotifier::platformNotifierIsTheTray() {
    QVERIFY(qobject_cast<TrayNotifier *>(Notifier::forApplication()));
}

void TestTrayNotifier::firstNoticeAddsTheIcon() {
    TrayNotifier notifier;
    const TrayIcon &icon = notifier.trayIcon();
    QVERIFY(icon.window());
    QVERIFY(!shellHoldsIcon(icon.window(), TrayIcon::iconId));

    notifyWithoutWindow(notifier);
    QVERIFY(icon.isAdded());
    QVERIFY(shellHoldsIcon(icon.window(), TrayIcon::iconId));
    // Wine's explorer shows its own notification area once it holds an icon.
    QTRY_VERIFY(IsWindowVisible(FindWindowW(nullptr, L"Wine System Tray")));

    // A second notice replaces the balloon of the same icon.
    notifier.notify(Notice{QStringLiteral("Atlas Shop is up again"),
                                                    {}},
                                             nullptr);
    QVERIFY(shellHoldsIcon(icon.window(), TrayIcon::iconId));
}

void TestTrayNotifier::shellEvents_data() {
    QTest::addColumn<QList<UINT>>("events");
    QTest::addColumn<UINT>("id");
    QTest::addColumn<int>("activations");

    const UINT ours = TrayIcon::iconId;
    // A left click is button down, button up and NIN_SELECT: one activation, not two.
    QTest::newRow("click on the icon")
        << QList<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, NIN_SELECT} << ours << 1;
    QTest::newRow("icon chosen with the keyboard") << QList<UINT>{NIN_KEYSELECT} << ours << 1;
    QTest::newRow("click on the balloon")
        << QList<UINT>{NIN_BALLOONSHOW, NIN_BALLOONUSERCLICK} << ours << 1;
    QTest::newRow("balloon timed out")
        << QList<UINT>{NIN_BALLOONSHOW, NIN_BALLOONTIMEOUT} << ours << 0;
    QTest::newRow("balloon closed") << QList<UINT>{NIN_BALLOONSHOW, NIN_BALLOONHIDE} << ours << 0;
    QTest::newRow("pointer passing over")
        << QList<UINT>{WM_MOUSEMOVE, NIN_POPUPOPEN, NIN_POPUPCLOSE} << ours << 0;
    QTest::newRow("right click")
        << QList<UINT>{WM_RBUTTONDOWN, WM_RBUTTONUP, WM_CONTEXTMENU} << ours << 0;
    QTest::newRow("another icon's click") << QList<UINT>{NIN_SELECT} << ours + 1 << 0;
}

void TestTrayNotifier::shellEvents() {
    QFETCH(QList<UINT>, events);
    QFETCH(UINT, id);
    QFETCH(int, activations);

    QSignalSpy activated(shared_.get(), &Notifier::activated);
    for (const UINT event : events)
        sendShellEvent(shared_->trayIcon().window(), TrayIcon::callbackMessage, event, id);
    QCoreApplication::processEvents();
    QCOMPARE(activated.size(), activations);
}

void TestTrayNotifier::clickRaisesTheWindow() {
    QWindow window;
    QVERIFY(showMinimized(window, QStringLiteral("App Verdan raise check")));
    const HWND handle = reinterpret_cast<HWND>(window.winId());

    TrayNotifier notifier;
    notifier.notify(notice, &window);
    QSignalSpy activated(&notifier, &Notifier::activated);
    const HWND owner = notifier.trayIcon().window();
    for (const UINT event : {UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP), UINT(NIN_SELECT)})
        sendShellEvent(owner, TrayIcon::callbackMessage, event, TrayIcon::iconId);

    QCOMPARE(activated.size(), 1);
    QTRY_VERIFY(!IsIconic(handle));
    QVERIFY(IsWindowVisible(handle));
    QTRY_COMPARE(GetForegroundWindow(), handle);
    QTRY_VERIFY(window.isActive());
}

void TestTrayNotifier::iconComesBackWithExplorer() {
    TrayNotifier notifier;
    notifyWithoutWindow(notifier);
    const HWND owner = notifier.trayIcon().window();
    QVERIFY(dropIcon(owner, TrayIcon::iconId));
    QVERIFY(!shellHoldsIcon(owner, TrayIcon::iconId));

    // A new Explorer says so to every top-level window.
    PostMessageW(HWND_BROADCAST, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
    QTRY_VERIFY(shellHoldsIcon(owner, TrayIcon::iconId));
    QVERIFY(notifier.trayIcon().isAdded());
}

void TestTrayNotifier::iconGoesWithTheNotifier() {
    HWND owner = nullptr;
    {
        TrayNotifier notifier;
        notifyWithoutWindow(notifier);
        owner = notifier.trayIcon().window();
        QVERIFY(shellHoldsIcon(owner, TrayIcon::iconId));
    }
    QVERIFY(!shellHoldsIcon(owner, TrayIcon::iconId));
}

QTEST_MAIN(TestTrayNotifier)
#include "tst_traynotifier.moc"
