#pragma once

#include <QByteArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

#include <memory>

// Makes a scene from QML text, keeps it in `holder` and shows it in `window`; null (with the
// component's errors printed) when it does not build.
inline QQuickItem *createScene(QQmlEngine &engine, QQuickWindow &window,
                               std::unique_ptr<QObject> &holder, const QByteArray &qml) {
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/test/Scene.qml")));
    holder.reset(component.create());
    auto *item = qobject_cast<QQuickItem *>(holder.get());
    if (!item) {
        qWarning("%s", qPrintable(component.errorString()));
        return nullptr;
    }
    item->setParentItem(window.contentItem());
    return item;
}
