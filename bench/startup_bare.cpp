// A bare Qt Quick Controls window, for comparison: time to its first frame and memory then.
#include "startup_common.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>

int main(int argc, char *argv[]) {
    QGuiApplication app(argc, argv);
    // The style has to be chosen before the engine loads QML that imports QtQuick.Controls; once
    // the controls are loaded, setting it has no effect.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    QQmlApplicationEngine engine;
    engine.loadData(R"(
        import QtQuick
        import QtQuick.Controls
        ApplicationWindow { width: 1100; height: 760; visible: true
            Label { anchors.centerIn: parent; text: "Hello" } })");
    // A document that fails to load leaves no root object, so value(0) gives null and the program
    // ends with 1 instead of waiting for a frame.
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    if (!window)
        return 1;
    QObject::connect(window, &QQuickWindow::frameSwapped, &app, [&] {
        reportFigures("bare", millisecondsSinceProcessStart());
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
    });
    return app.exec();
}
