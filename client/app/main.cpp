#include "verdanapi.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(AppVerdanPlugin)

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    VerdanApi api(makePlatformCredentialStore());
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral("qrc:/AppVerdan/qml/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    return app.exec();
}
