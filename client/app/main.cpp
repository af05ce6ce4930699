#include "platformservices.h"
#include "verdanapi.h"

#include <QGuiApplication>
#include <QLocale>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickStyle>

Q_IMPORT_QML_PLUGIN(AppVerdanPlugin)

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationDisplayName(QStringLiteral("App Verdan"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    registerPlatformServices();
    VerdanApi api(makeCredentialStore());

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/")); // where the static module keeps its qmldir
    engine.setInitialProperties({{QStringLiteral("api"), QVariant::fromValue(&api)}});
    engine.load(QUrl(QStringLiteral("qrc:/AppVerdan/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
