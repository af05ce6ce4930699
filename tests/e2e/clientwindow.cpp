/*
 * Loads the client's Main.qml in an engine of its own and looks up objects by name under the root
 * window. If loading fails there is no root object: window() and find() then give null, and
 * waitFor() and grab() give false.
 */
#include "clientwindow.h"

#include "applicationsettings.h"
#include "verdanapi.h"

#include <QImage>
#include <QQuickItem>
#include <QTest>

ClientWindow::ClientWindow(VerdanApi &api) {
    prepareEngine(engine_);
    // The initial properties apply to objects created later, so they are set before load(). Only a
    // pointer to api is passed, so it must outlive the window.
    engine_.setInitialProperties({{QStringLiteral("api"), QVariant::fromValue(&api)}});
    engine_.load(QUrl(QStringLiteral("qrc:/AppVerdan/qml/Main.qml")));
}

QQuickWindow *ClientWindow::window() const {
    const auto roots = engine_.rootObjects();
    return roots.isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(roots.first());
}

QObject *ClientWindow::find(const QString &objectName) const {
    auto *w = window();
    return w ? w->findChild<QObject *>(objectName) : nullptr;
}

bool ClientWindow::waitFor(const QString &objectName, int timeoutMs) const {
    return QTest::qWaitFor(
        [&] {
            // Looked up again on each poll, since the object may appear or be replaced meanwhile.
            QObject *object = find(objectName);
            auto *item = qobject_cast<QQuickItem *>(object);
            return object && (!item || item->isVisible());
        },
        timeoutMs);
}

bool ClientWindow::waitGone(const QString &objectName, int timeoutMs) const {
    return QTest::qWaitFor([&] { return find(objectName) == nullptr; }, timeoutMs);
}

bool ClientWindow::grab(const QString &path) const {
    auto *w = window();
    return w && w->grabWindow().save(path);
}
