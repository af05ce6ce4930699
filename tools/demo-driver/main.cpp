// Runs the client's real window headless against the development service, signs in with a code
// the service "e-mailed", and writes pictures of the sign-in screen and of what follows.
//
//   verdan-demo-driver --password TEXT --code-file PATH --out DIR
//                      [--width N] [--theme light|dark] [--sign-in-only]
//
// Built with the demo build's settings (service address and trust anchor compiled in).

#include "applicationsettings.h"
#include "clientwindow.h"
#include "platformservices.h"
#include "theme.h"
#include "verdanapi.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

#include <cstdio>

namespace {
int fail(const char *what, const QString &why = {}) {
    std::fprintf(stderr, "demo: %s%s\n", what, qPrintable(why));
    return 1;
}

// What the sign-in screen shows, for the line of a failure.
QString shownBy(QObject *signInState) {
    if (signInState->property("busy").toBool())
        return QStringLiteral(" (the sign-in screen is still waiting)");
    const QString message = signInState->property("message").toString();
    return message.isEmpty() ? QString()
                             : QStringLiteral(" (the sign-in screen says \"%1\")").arg(message);
}

QString readCode(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}
} // namespace

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    applyApplicationSettings();

    QCommandLineParser options;
    options.addOption({"password", "The service password.", "text"});
    options.addOption({"code-file", "Where the service writes e-mailed codes.", "path"});
    options.addOption({"out", "Folder for the pictures.", "dir"});
    options.addOption({"width", "Window width.", "pixels", "1100"});
    options.addOption({"theme", "light or dark (default: follow the system).", "name"});
    options.addOption({"sign-in-only", "Stop after the picture of the sign-in screen."});
    options.process(app);
    const QString out = options.value("out");
    if (options.value("theme") == u"dark")
        Theme::instance()->setMode(Theme::Mode::Dark);
    else if (options.value("theme") == u"light")
        Theme::instance()->setMode(Theme::Mode::Light);
    const QString suffix =
        options.isSet("theme")
            ? QStringLiteral("-%1-%2").arg(options.value("theme"), options.value("width"))
            : QString();
    QDir().mkpath(out);

    registerPlatformServices();
    VerdanApi api(makeCredentialStore());
    ClientWindow client(api);
    if (!client.window())
        return fail("the window did not load");
    client.window()->resize(options.value("width").toInt(), 760);

    // A previous demo run may have left a session: start from the sign-in screen.
    if (client.waitFor("dashboard", 3000)) {
        QMetaObject::invokeMethod(client.find("startState"), "onSignedOut");
        api.forgetEverything();
        QMetaObject::invokeMethod(client.find("startState"), "onSignedOut");
    }
    if (!client.waitFor("signIn"))
        return fail("the sign-in screen did not appear");
    QTest::qWait(500);
    const QString signInPicture = out + "/1-sign-in" + suffix + ".png";
    client.grab(signInPicture);
    if (options.isSet("sign-in-only")) {
        std::printf("%s\n", qPrintable(QFileInfo(signInPicture).absoluteFilePath()));
        return 0;
    }

    QObject *state = client.find("signInState");
    const QString before = readCode(options.value("code-file"));
    state->setProperty("passwordField", options.value("password"));
    QMetaObject::invokeMethod(state, "emailMeACode");
    if (!QTest::qWaitFor(
            [&] {
                const QString code = readCode(options.value("code-file"));
                return !code.isEmpty() && code != before;
            },
            15000))
        return fail("no code arrived", shownBy(state));
    (void)QTest::qWaitFor([&] { return !state->property("busy").toBool(); }, 15000);
    const QString code = readCode(options.value("code-file"));
    state->setProperty("codeField", code.left(3) + u' ' + code.mid(3));
    QTest::qWait(400); // the field's label settles
    client.grab(out + "/2-code-entered.png");
    QMetaObject::invokeMethod(state, "signIn");

    if (!client.waitFor("dashboard", 20000))
        return fail("signing in did not reach the dashboard", shownBy(state));
    QTest::qWait(2500); // the first overview arrives
    const QString dashboardPicture = out + "/3-after-sign-in.png";
    client.grab(dashboardPicture);
    std::printf("%s\n%s\n%s\n", qPrintable(QFileInfo(signInPicture).absoluteFilePath()),
                qPrintable(QFileInfo(out + "/2-code-entered.png").absoluteFilePath()),
                qPrintable(QFileInfo(dashboardPicture).absoluteFilePath()));
    return 0;
}
