#pragma once

#include <QObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Enter and Return press a focused button as Space does, as Windows and GTK buttons do. The
// buttons' Keys handlers hand their key events here:
//   Keys.onReturnPressed: event => ButtonKeys.press(control, event)
class ButtonKeys : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    using QObject::QObject;

    // Presses `button` (any Qt Quick Controls button) once for the key event: toggled first
    // when it is checkable, then clicked. A disabled button, a repeat of a key held down and a
    // key with a modifier other than the keypad's leave the event to the others.
    Q_INVOKABLE void press(QQuickItem *button, QObject *event) const;
};
