// Signing out of the real window with the platform's real credential store, while gnome-keyring
// waits for an unlock dialog nobody answers: the keyring was locked after the sign-in (a screen
// lock, a timeout), so the store's removal of the token asks the desktop's prompter, which on a
// locked or headless session never answers. Runs in a keyring of its own
// (testkit/private-keyring.sh), whose prompter the test stands in for (SilentPrompter).
#include "clientwindow.h"
#include "codesignin.h"
#include "credentialstore.h"
#include "linuxcredentialpath.h"
#include "privatekeyring.h"
#include "serviceprocess.h"
#include "silentprompter.h"
#include "startstate.h"
#include "verdanapi.h"

#include <QDBusConnection>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlProperty>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <memory>

namespace {

const QString password = QStringLiteral("locked-keyring-password");
const QString placeholder(8, QChar(0x2022));
const QString signOutProblem =
    QStringLiteral("Signed out, but the saved sign-in couldn't be removed from this computer, so "
                   "the next start may sign in again.");
// The child that quits while its removal still waits: URL, CA file, service state folder.
const char childMode[] = "--sign-out-then-wait-for-quit";

QByteArray fileBytes(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Opens the top bar's menu and clicks the item, as an operator does.
bool chooseFromMenu(const ClientWindow &client, const QString &item) {
    const QList<QQuickItem *> menuButtons = client.shown([](QQuickItem *button) {
        return button->inherits("QQuickAbstractButton") &&
               button->property("toolTip").toString() == "Menu" &&
               QQmlProperty::read(button, "icon.name").toString() == "more_vert";
    });
    if (menuButtons.size() != 1)
        return false;
    client.click(menuButtons.first());
    if (!QTest::qWaitFor([&] { return client.shownWithText(item).size() == 1; }, 10000))
        return false;
    QObject *menu = client.shownWithText(item).first()->property("menu").value<QObject *>();
    if (!menu || !QTest::qWaitFor([&] { return menu->property("opened").toBool(); }, 10000))
        return false;
    client.click(client.shownWithText(item).first());
    return true;
}

StartState::Screen screenOf(const ClientWindow &client) {
    QObject *gate = client.find("startState");
    return gate ? gate->property("screen").value<StartState::Screen>()
                : StartState::Screen::Loading;
}

// The child: signs in, has the keyring locked, signs out, says so, and closes its window when
// told to on standard input, while its removal still waits for the dialog; then ends as the
// program does, returning from the event loop.
int signOutThenWaitForQuit(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    const auto ca = QSslCertificate::fromPath(QString::fromLocal8Bit(argv[3]));
    VerdanApi api(
        makePlatformCredentialStore(),
        VerdanApi::Options{QUrl(QString::fromLocal8Bit(argv[2])), std::chrono::seconds(20), ca});
    ClientWindow client(api);
    if (!client.window() || !signInWithCode(client, password, QString::fromLocal8Bit(argv[4])))
        return 2;
    if (!lockDefaultCollection() || !chooseFromMenu(client, QStringLiteral("Sign out")))
        return 3;
    if (!QTest::qWaitFor([&] { return screenOf(client) == StartState::Screen::SignIn; }, 2000))
        return 4;
    std::puts("signed out");
    std::fflush(stdout);
    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, client.window(), [&] {
        input.setEnabled(false);
        client.window()->close();
    });
    return app.exec();
}

} // namespace

class TestSignOutLockedKeyring : public QObject {
    Q_OBJECT
private:
    SilentPrompter prompter_;
    std::unique_ptr<QTemporaryDir> dataHome_;
    QTemporaryDir serviceState_;
    ServiceProcess service_;
    QList<QSslCertificate> ca_;

private slots:
    void initTestCase() {
        if (qgetenv("VERDAN_TEST_PRIVATE_KEYRING") != "1")
            QSKIP("locks the default keyring; runs only in a keyring of its own "
                  "(testkit/private-keyring.sh)");
        QVERIFY(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, "prompter").isConnected());
        QVERIFY(prompter_.publish("prompter"));
        QVERIFY(service_.start({"--state", serviceState_.path(), "--password", password}));
        ca_ = QSslCertificate::fromPath(serviceState_.filePath("ca.pem"));
        QVERIFY(!ca_.isEmpty());
    }

    // Each case starts signed out, with no credential file and the keyring open.
    void init() {
        dataHome_ = std::make_unique<QTemporaryDir>();
        qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome_->path()));
        if (defaultCollectionLocked())
            QVERIFY(unlockDefaultCollection());
    }

    void cleanup() { prompter_.dismissAll(); }

    // The sign-in screen comes at once, with the password held in memory still masked and
    // nothing else filled in; once the dialog is closed unanswered, the message area says that
    // the saved sign-in is still there, and it is. Forgetting deletes the file and needs no
    // keyring at all.
    void signingOutDoesNotWaitForTheDialog_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("forget");
        QTest::newRow("sign out") << QStringLiteral("Sign out") << false;
        QTest::newRow("sign out and forget password")
            << QStringLiteral("Sign out and forget password") << true;
    }
    void signingOutDoesNotWaitForTheDialog() {
        QFETCH(QString, item);
        QFETCH(bool, forget);
        VerdanApi api(makePlatformCredentialStore(),
                      VerdanApi::Options{service_.url(), std::chrono::seconds(20), ca_});
        ClientWindow client(api);
        QVERIFY(client.window());
        QVERIFY(signInWithCode(client, password, serviceState_.path()));
        const QString path = linuxCredentialFilePath();
        const QByteArray signedIn = fileBytes(path);
        QVERIFY(!signedIn.isEmpty());

        const int dialogsBefore = prompter_.shownEver();
        QVERIFY(lockDefaultCollection());
        QVERIFY(chooseFromMenu(client, item));
        QTRY_COMPARE_WITH_TIMEOUT(screenOf(client), StartState::Screen::SignIn, 2000);
        QVERIFY(client.waitFor("signIn", 2000));
        QVERIFY(client.waitGone("dashboard", 2000));
        QObject *fields = client.find("signInState");
        QVERIFY(fields);
        QCOMPARE(fields->property("userField").toString(), QStringLiteral("quelby"));
        QCOMPARE(fields->property("passwordField").toString(), forget ? QString() : placeholder);
        QCOMPARE(fields->property("codeField").toString(), QString());
        QVERIFY(!fields->property("hasMessage").toBool());
        QVERIFY(!api.signedIn());

        if (forget) {
            QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(path), 10000);
            QCOMPARE(prompter_.shownEver(), dialogsBefore);
            QCOMPARE(client.messages(), QStringList());
            return;
        }
        // The removal waits on gnome-keyring's unlock dialog, with the screen already changed.
        QTRY_COMPARE_WITH_TIMEOUT(prompter_.shown().size(), 1, 10000);
        QCOMPARE(prompter_.shown().first().type, QStringLiteral("password"));
        QCOMPARE(screenOf(client), StartState::Screen::SignIn);
        QCOMPARE(client.messages(), QStringList());

        prompter_.dismissAll();
        QTRY_COMPARE_WITH_TIMEOUT(client.messages(), QStringList{signOutProblem}, 10000);
        QCOMPARE(fileBytes(path), signedIn);
        QCOMPARE(screenOf(client), StartState::Screen::SignIn);
    }

    // Closing the window while the removal still waits for the dialog ends the program at once,
    // with nothing left to crash or to report at the end (under the sanitizers, their exit code).
    void quittingDoesNotWaitForTheDialog() {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(childMode), service_.url().toString(),
                     serviceState_.filePath("ca.pem"), serviceState_.path()});
        QVERIFY(child.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(child.canReadLine() || child.state() == QProcess::NotRunning,
                                 60000);
        // Its exit codes: 2 not signed in, 3 no sign-out, 4 no sign-in screen within 2 s.
        QVERIFY2(child.readLine().trimmed() == "signed out",
                 qPrintable(QStringLiteral("the child ended with %1").arg(child.exitCode())));
        QTRY_COMPARE_WITH_TIMEOUT(prompter_.shown().size(), 1, 10000);

        child.write("quit\n");
        QTRY_COMPARE_WITH_TIMEOUT(child.state(), QProcess::NotRunning, 10000);
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
    }
};

int main(int argc, char *argv[]) {
    if (argc == 5 && qstrcmp(argv[1], childMode) == 0)
        return signOutThenWaitForQuit(argc, argv);
    QGuiApplication app(argc, argv);
    TestSignOutLockedKeyring test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_signoutlockedkeyring.moc"
