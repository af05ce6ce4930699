// The real client (library and views, offscreen) against the development service.
#include "serviceclient.h"
#include "serviceprocess.h"
#include "fakenotifications.h"
#include "privatebus.h"
#include "blockingwait.h"
#include "clientwindow.h"
#include "codesignin.h"
#include "dashboardstate.h"
#include "memorycredentialstore.h"
#include "verdanapi.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QQmlProperty>
#include <QRegularExpression>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <algorithm>

namespace {
const QString password = QStringLiteral("e2e-password");

// One app as the service serves it, and whether the dashboard should offer its redeploy.
struct ServedApp {
    QString name;
    QString slug;
    bool redeployable = false;
};

QList<ServedApp> servedApps(const QJsonObject &overview) {
    const bool enabled = overview.value(QStringLiteral("redeployEnabled")).toBool();
    QList<ServedApp> apps;
    for (const auto &value : overview.value(QStringLiteral("apps")).toArray()) {
        const QJsonObject app = value.toObject();
        apps.append({app.value(QStringLiteral("name")).toString(),
                     app.value(QStringLiteral("slug")).toString(),
                     enabled && !app.value(QStringLiteral("coolify")).toArray().isEmpty()});
    }
    return apps;
}

QJsonObject statusOf(const QJsonObject &overview, const QString &slug) {
    for (const auto &app : overview.value(QStringLiteral("apps")).toArray()) {
        if (app[QStringLiteral("slug")] == slug)
            return app[QStringLiteral("status")].toObject();
    }
    return {};
}

// The dashboard's list of cards, once it shows apps.
QQuickItem *cardList(const ClientWindow &client) {
    QObject *dashboard = client.find("dashboard");
    return dashboard ? dashboard->property("list").value<QQuickItem *>() : nullptr;
}

int cardCount(const ClientWindow &client) {
    QQuickItem *list = cardList(client);
    return list ? list->property("count").toInt() : 0;
}

// Only the cards on screen exist and scrolled-away ones are reused: a row is brought into view
// and its card read before the next row is asked for.
QQuickItem *cardAt(const ClientWindow &client, int row) {
    QQuickItem *list = cardList(client);
    if (!list)
        return nullptr;
    constexpr int contain = 4; // ListView.Contain
    QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, row), Q_ARG(int, contain));
    QQuickItem *card = nullptr;
    QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, card),
                              Q_ARG(int, row));
    client.window()->grabWindow(); // lays the card out
    return card;
}

QStringList cardNames(const ClientWindow &client) {
    QStringList names;
    for (int row = 0; row < cardCount(client); ++row) {
        if (QQuickItem *card = cardAt(client, row))
            names.append(card->property("name").toString());
    }
    return names;
}

// The buttons reading `text` on the app's card, which is left in view.
QList<QQuickItem *> cardButtons(const ClientWindow &client, const QString &slug,
                                const QString &text) {
    for (int row = 0; row < cardCount(client); ++row) {
        QQuickItem *card = cardAt(client, row);
        if (card && card->property("slug").toString() == slug)
            return client.shownWithText(text, card);
    }
    return {};
}

// How many buttons reading `text` all the cards hold.
qsizetype buttonsOnCards(const ClientWindow &client, const QString &text) {
    qsizetype count = 0;
    for (int row = 0; row < cardCount(client); ++row) {
        if (QQuickItem *card = cardAt(client, row))
            count += client.shownWithText(text, card).size();
    }
    return count;
}

QList<QQuickItem *> fieldsLabelled(const ClientWindow &client, const QString &label) {
    return client.shown(
        [&](QQuickItem *item) { return item->property("label").toString() == label; });
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    // The whole run talks to a session bus of its own, where a stand-in notification service
    // can listen; no notification reaches the desktop.
    void initTestCase() {
        QVERIFY2(bus_.start(), qPrintable(bus_.errorString()));
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus_.address().toUtf8());
    }

    void signInThenSignOutThenForget() {
        QTemporaryDir state;
        ServiceProcess service;
        QVERIFY(service.start({"--state", state.path(), "--password", password}));
        const auto ca = QSslCertificate::fromPath(state.filePath("ca.pem"));
        QVERIFY(!ca.isEmpty());

        auto memory = std::make_unique<MemoryCredentialStore>();
        auto *store = memory.get();
        VerdanApi api(std::move(memory),
                      VerdanApi::Options{service.url(), std::chrono::seconds(20), ca});
        ClientWindow client(api);
        QVERIFY(client.window());

        // Nothing stored: the sign-in screen with an empty password field.
        QVERIFY(client.waitFor("signIn"));
        QObject *signIn = client.find("signInState");
        QVERIFY(signIn);
        QCOMPARE(signIn->property("passwordField").toString(), QString());

        // Have a code e-mailed, then sign in with it, typed as two groups of three.
        signIn->setProperty("passwordField", password);
        QVERIFY(QMetaObject::invokeMethod(signIn, "emailMeACode"));
        QTRY_VERIFY_WITH_TIMEOUT(!signIn->property("busy").toBool(), 10000);
        QCOMPARE(signIn->property("message").toString(),
                 QStringLiteral("Code sent to your email (works 10 minutes)."));
        const QString code = lastEmailedCode(state.path());
        QCOMPARE(code.size(), 6);
        signIn->setProperty("codeField", code.left(3) + u' ' + code.mid(3));
        QVERIFY(QMetaObject::invokeMethod(signIn, "signIn"));

        QVERIFY(client.waitFor("dashboard"));
        QVERIFY(client.waitGone("signIn"));
        QVERIFY(api.signedIn());
        QVERIFY(!store->entries.value("token").isEmpty());

        // Signing out: a fresh sign-in screen showing the placeholder for the held password.
        QObject *gate = client.find("startState");
        QVERIFY(gate);
        blockingWait(api.signOut());
        QVERIFY(QMetaObject::invokeMethod(gate, "onSignedOut"));
        QVERIFY(client.waitFor("signIn"));
        QCOMPARE(client.find("signInState")->property("passwordField").toString(),
                 QString(8, QChar(0x2022)));
        QCOMPARE(client.find("signInState")->property("userField").toString(),
                 QStringLiteral("quelby"));

        // Signing in again with the held password, then forgetting everything.
        signIn = client.find("signInState");
        QVERIFY(QMetaObject::invokeMethod(signIn, "emailMeACode"));
        QTRY_VERIFY_WITH_TIMEOUT(!signIn->property("busy").toBool(), 10000);
        signIn->setProperty("codeField", lastEmailedCode(state.path()));
        QVERIFY(QMetaObject::invokeMethod(signIn, "signIn"));
        QVERIFY(client.waitFor("dashboard"));
        blockingWait(api.forgetEverything());
        QVERIFY(QMetaObject::invokeMethod(client.find("startState"), "onSignedOut"));
        QVERIFY(client.waitFor("signIn"));
        QCOMPARE(client.find("signInState")->property("passwordField").toString(), QString());
        QVERIFY(store->entries.isEmpty());
    }

    // Everything through the window, as an operator does it: sign in with an e-mailed code,
    // see the service's apps, redeploy one of them, sign out from the menu.
    void signInRedeployAndSignOutThroughTheWindow() {
        QTemporaryDir state;
        ServiceProcess service;
        QVERIFY(service.start({"--state", state.path(), "--password", password}));
        const auto ca = QSslCertificate::fromPath(state.filePath("ca.pem"));
        QVERIFY(!ca.isEmpty());

        // What the service serves, asked for with a session of its own.
        ServiceClient direct(service.url(), state.filePath("ca.pem"));
        const QByteArray directToken = direct.signIn(password, state.filePath("last-code.txt"));
        QVERIFY(!directToken.isEmpty());
        const ServiceAnswer overview = direct.send("GET", "/api/overview", password, directToken);
        QCOMPARE(overview.status, 200);
        const QList<ServedApp> served = servedApps(overview.json);
        QStringList servedNames;
        for (const ServedApp &app : served)
            servedNames.append(app.name);
        // The last app that can be redeployed, so that the list has to scroll to reach it.
        const auto target = std::find_if(served.rbegin(), served.rend(),
                                         [](const ServedApp &app) { return app.redeployable; });
        QVERIFY(target != served.rend());
        const QString name = target->name;
        const QString slug = target->slug;

        auto memory = std::make_unique<MemoryCredentialStore>();
        auto *store = memory.get();
        VerdanApi api(std::move(memory),
                      VerdanApi::Options{service.url(), std::chrono::seconds(20), ca});
        ClientWindow client(api);
        QVERIFY(client.window());
        QVERIFY(client.waitFor("signIn"));

        // The password, "Email me a code", then the code and Enter.
        QTRY_COMPARE(fieldsLabelled(client, "App Verdan password").size(), 1);
        client.click(fieldsLabelled(client, "App Verdan password").first());
        client.type(password);
        QTRY_COMPARE(client.shownWithText("Email me a code").size(), 1);
        client.click(client.shownWithText("Email me a code").first());
        QTRY_COMPARE_WITH_TIMEOUT(
            client.shownWithText("Code sent to your email (works 10 minutes).").size(), 1, 20000);
        const QString code = lastEmailedCode(state.path());
        QCOMPARE(code.size(), 6);
        client.click(fieldsLabelled(client, "6-digit code").first());
        client.type(code);
        QTest::keyClick(client.window(), Qt::Key_Return);
        QVERIFY(client.waitFor("dashboard", 20000));
        QVERIFY(client.waitGone("signIn"));
        QVERIFY(api.signedIn());

        // One card per app the service serves, in its order, with Redeploy where it applies.
        QTRY_COMPARE_WITH_TIMEOUT(cardNames(client), servedNames, 20000);
        QObject *dashboard = client.find("dashboard");
        QVERIFY(dashboard);
        QObject *dash = dashboard->property("dashboardState").value<QObject *>();
        QCOMPARE(dash->property("appCount").toInt(), int(served.size()));
        for (const ServedApp &app : served)
            QVERIFY2(cardButtons(client, app.slug, "Redeploy").size() == (app.redeployable ? 1 : 0),
                     qPrintable(app.name));

        // Redeploy asks first; nothing reaches the service before "Redeploy" in the dialog.
        client.click(cardButtons(client, slug, "Redeploy").first());
        auto *dialog = dashboard->property("redeployDialog").value<QObject *>();
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(dialog->property("opened").toBool(), 10000);
        QCOMPARE(dialog->property("title").toString(), "Redeploy " + name + "?");
        QVERIFY(!service.output().contains("/api/redeploy/"));
        auto *footer = dialog->property("footer").value<QQuickItem *>();
        QVERIFY(footer);
        QTRY_COMPARE(client.shownWithText("Redeploy", footer).size(), 1);
        client.click(client.shownWithText("Redeploy", footer).first());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->property("visible").toBool(), 10000);

        // The card waits, the message area says so and the service has the redeploy.
        QTRY_COMPARE_WITH_TIMEOUT(cardButtons(client, slug, "Redeploying\u2026").size(), 1, 10000);
        QVERIFY(!cardButtons(client, slug, "Redeploying\u2026").first()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(client.messages().contains(name + " is redeploying."), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(
            service.output().contains("POST /api/redeploy/" + slug + " -> 202"), 10000);
        QCOMPARE(service.output().count("/api/redeploy/"), 1);
        const QJsonObject deploying =
            statusOf(direct.send("GET", "/api/overview", password, directToken).json, slug);
        QCOMPARE(deploying.value(QStringLiteral("code")).toString(), QStringLiteral("deploying"));
        // Only that card changed.
        const qsizetype redeployable = std::count_if(
            served.begin(), served.end(), [](const ServedApp &app) { return app.redeployable; });
        QCOMPARE(buttonsOnCards(client, "Redeploy"), redeployable - 1);

        // The top bar's menu signs out: back to the sign-in screen, the password still held.
        const auto menuButtons = [&] {
            return client.shown([](QQuickItem *item) {
                return item->inherits("QQuickAbstractButton") &&
                       item->property("toolTip").toString() == "Menu" &&
                       QQmlProperty::read(item, "icon.name").toString() == "more_vert";
            });
        };
        QCOMPARE(menuButtons().size(), 1);
        client.click(menuButtons().first());
        QTRY_COMPARE_WITH_TIMEOUT(client.shownWithText("Sign out").size(), 1, 10000);
        QObject *menu =
            client.shownWithText("Sign out").first()->property("menu").value<QObject *>();
        QVERIFY(menu);
        QTRY_VERIFY_WITH_TIMEOUT(menu->property("opened").toBool(), 10000);
        client.click(client.shownWithText("Sign out").first());
        QVERIFY(client.waitFor("signIn", 20000));
        QVERIFY(client.waitGone("dashboard"));
        QVERIFY(!api.signedIn());
        QVERIFY(store->entries.value("token").isEmpty());
        QCOMPARE(client.find("signInState")->property("passwordField").toString(),
                 QString(8, QChar(0x2022)));
        QTRY_COMPARE(client.shownWithText("Sign in").size(), 1);
    }

    // Signed in and left alone, the program tells the desktop when an app goes down and when it
    // comes back, one notification replacing the other, and comes forward when it is activated.
    void notifiesWhenAnAppGoesDownAndComesBack() {
        QTemporaryDir state;
        ServiceProcess service;
        QVERIFY(service.start({"--state", state.path(), "--password", password}));
        const auto ca = QSslCertificate::fromPath(state.filePath("ca.pem"));
        QVERIFY(!ca.isEmpty());
        ServiceClient direct(service.url(), state.filePath("ca.pem"));

        QVERIFY(QDBusConnection::connectToBus(bus_.address(), "notifications").isConnected());
        FakeNotifications notifications;
        QVERIFY(notifications.publish("notifications"));
        QVERIFY(QDBusConnection::sessionBus()
                    .interface()
                    ->isServiceRegistered("org.freedesktop.Notifications")
                    .value());

        VerdanApi api(std::make_unique<MemoryCredentialStore>(),
                      VerdanApi::Options{service.url(), std::chrono::seconds(20), ca});
        ClientWindow client(api);
        QVERIFY(client.window());
        QVERIFY(signInWithCode(client, password, state.path()));
        QTRY_COMPARE_WITH_TIMEOUT(client.shownWithText("Tidewater").size(), 1, 20000);

        // The program's own timer drives the refreshes; only its period is shortened, through
        // the hook the dashboard keeps for tests, so that the test need not wait a minute.
        auto *dash = qobject_cast<DashboardState *>(
            client.find("dashboard")->property("dashboardState").value<QObject *>());
        QVERIFY(dash);
        dash->refreshTimer()->setInterval(300);

        QCOMPARE(direct.send("POST", "/api/dev/apps/tidewater/down", password).status, 200);
        QTRY_COMPARE_WITH_TIMEOUT(notifications.calls.size(), 1, 20000);
        const FakeNotifications::Call wentDown = notifications.calls.first();
        QCOMPARE(wentDown.summary, QStringLiteral("Tidewater is down (503)"));
        QCOMPARE(wentDown.body, QString());
        QCOMPARE(wentDown.appName, QStringLiteral("App Verdan"));
        QCOMPARE(wentDown.replacesId, 0u);
        QCOMPARE(wentDown.hints.value("category").toString(), QStringLiteral("network"));
        QVERIFY(wentDown.actions.contains("default"));

        QCOMPARE(direct.send("POST", "/api/dev/apps/tidewater/up", password).status, 200);
        QTRY_COMPARE_WITH_TIMEOUT(notifications.calls.size(), 2, 20000);
        const FakeNotifications::Call cameBack = notifications.calls.at(1);
        QVERIFY2(QRegularExpression("^Tidewater is up again \\(\\d+ ms\\)$")
                     .match(cameBack.summary)
                     .hasMatch(),
                 qPrintable(cameBack.summary));
        QCOMPARE(cameBack.replacesId, wentDown.id);

        // Another window has the focus and ours is minimised; activating the notification
        // brings ours back.
        QWindow other;
        other.resize(200, 100);
        other.show();
        other.requestActivate();
        QTRY_VERIFY(other.isActive());
        client.window()->showMinimized();
        notifications.invoke(cameBack.id, "default");
        QTRY_VERIFY_WITH_TIMEOUT(client.window()->isActive(), 10000);
        QVERIFY(!(client.window()->windowStates() & Qt::WindowMinimized));
        // Nothing else changed meanwhile, so nothing else was sent.
        QCOMPARE(notifications.calls.size(), 2);
        QDBusConnection::disconnectFromBus("notifications");
    }

private:
    PrivateBus bus_;
};

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
