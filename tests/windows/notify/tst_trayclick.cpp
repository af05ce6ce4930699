// A real click on the notification-area icon: this program shows a notice and waits while
// real-click, outside Wine, finds the icon on the X display and clicks it with the mouse.
#include "shellprobe_win.h"
#include "traynotifier_win.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

class TestTrayClick : public QObject {
    Q_OBJECT

private slots:
    void clickOnTheIconRaisesTheWindow();
};

void TestTrayClick::clickOnTheIconRaisesTheWindow() {
    QWindow window;
    QVERIFY(showMinimized(window, QStringLiteral("App Verdan click check")));
    const HWND handle = reinterpret_cast<HWND>(window.winId());

    TrayNotifier notifier;
    QSignalSpy activated(&notifier, &Notifier::activated);
    notifier.notify(
        Notice{QStringLiteral("Atlas Shop is down (503)"), QStringLiteral("Click check")},
        &window);
    QVERIFY(notifier.trayIcon().isAdded());

    QTRY_COMPARE_WITH_TIMEOUT(activated.size(), 1, 60000);
    QTRY_VERIFY(!IsIconic(handle));
}

QTEST_MAIN(TestTrayClick)
#include "tst_trayclick.moc"
