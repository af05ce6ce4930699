/*
 * Starts the client: it settles with any running copy first, then sets up the Qt application,
 * settings, platform services, the API object and the QML engine that loads the main window. From
 * then on, a launch handed over by a later start raises that window.
 */
#include "applicationsettings.h"
#include "buildconfig.h"
#include "launchactivation.h"
#include "platformservices.h"
#include "singleinstance.h"
#include "verdanapi.h"
#include "windowraise.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QWindow>

#include <cstdio>

int main(int argc, char *argv[]) {
    // A later start hands its launch over to the running copy and leaves before it touches
    // the display. Read first: Qt takes the startup id out of the environment as it starts.
    const LaunchActivation launch = LaunchActivation::fromEnvironment();
    SingleInstance instance(QString::fromLatin1(buildconfig::appId));
    const SingleInstance::Role role = instance.claim(launch, 10000);
    if (role == SingleInstance::Role::Secondary)
        return 0;
    if (role == SingleInstance::Role::Unanswered) {
        std::fputs("App Verdan is already running but does not answer.\n", stderr);
        return 1;
    }

    QGuiApplication app(argc, argv);
    // Neither case is fatal: the program warns and runs on, without knowing that it is the only
    // copy. For Unguarded, listen() is not even tried.
    if (role == SingleInstance::Role::Unguarded || !instance.listen())
        std::fprintf(stderr, "App Verdan cannot tell whether it is already running (%s).\n",
                     qPrintable(instance.problem()));
    applyApplicationSettings();

    registerPlatformServices();
    VerdanApi api(makeCredentialStore());

    // Declared after api, so it is destroyed first and QML never outlives the object it was
    // handed.
    QQmlApplicationEngine engine;
    prepareEngine(engine);
    engine.setInitialProperties({{QStringLiteral("api"), QVariant::fromValue(&api)}});
    engine.load(QUrl(QStringLiteral("qrc:/AppVerdan/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QWindow *>(engine.rootObjects().constFirst());
    QObject::connect(&instance, &SingleInstance::activationRequested, window,
                     [window](const LaunchActivation &later) {
                         raiseWindow(window, later.tokenFor(QGuiApplication::platformName()));
                     });
    return app.exec();
}
