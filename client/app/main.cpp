#include "applicationsettings.h"
#include "platformservices.h"
#include "verdanapi.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(AppVerdanPlugin)

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    applyApplicationSettings();

    registerPlatformServices();
    VerdanApi api(makeCredentialStore());

    QQmlApplicationEngine engine;
    prepareEngine(engine);
    engine.setInitialProperties({{QStringLiteral("api"), QVariant::fromValue(&api)}});
    engine.load(QUrl(QStringLiteral("qrc:/AppVerdan/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
