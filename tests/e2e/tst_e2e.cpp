// The real client (library and views, offscreen) against the development service.
#include "../devservice/serviceprocess.h"
#include "clientwindow.h"
#include "blockingwait.h"
#include "memorycredentialstore.h"
#include "verdanapi.h"

#include <QDir>
#include <QQmlExtensionPlugin>
#include <QFile>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

Q_IMPORT_QML_PLUGIN(AppVerdanPlugin)

namespace {
const QString password = QStringLiteral("e2e-password");

QString readCode(const QString &stateFolder) {
    QFile file(stateFolder + QStringLiteral("/last-code.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).trimmed();
}
} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT
private slots:
    void signInThenSignOutThenForget() {
        QTemporaryDir state;
        ServiceProcess service;
        QVERIFY(service.start({"--state", state.path(), "--password", password}));
        const auto ca = QSslCertificate::fromPath(state.filePath("ca.pem"));
        QVERIFY(!ca.isEmpty());

        auto memory = std::make_unique<MemoryCredentialStore>();
        auto *store = memory.get();
        VerdanApi api(std::move(memory), VerdanApi::Options{service.url(), std::chrono::seconds(20), ca});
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
        const QString code = readCode(state.path());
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
        signIn->setProperty("codeField", readCode(state.path()));
        QVERIFY(QMetaObject::invokeMethod(signIn, "signIn"));
        QVERIFY(client.waitFor("dashboard"));
        blockingWait(api.forgetEverything());
        QVERIFY(QMetaObject::invokeMethod(client.find("startState"), "onSignedOut"));
        QVERIFY(client.waitFor("signIn"));
        QCOMPARE(client.find("signInState")->property("passwordField").toString(), QString());
        QVERIFY(store->entries.isEmpty());
    }
};

QTEST_MAIN(TestEndToEnd)
#include "tst_e2e.moc"
