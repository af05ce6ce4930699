#include "buttonkeys.h"


void ButtonKeys::press(QQuickItem *button, QObject *event) const {
    // The event is Qt Quick's KeyEvent, read through its properties as QML reads them.
    const auto modifiers = Qt::KeyboardModifiers(event->property("modifiers").toInt());
    const bool taken = button && button->isEnabled() &&
                       !event->property("isAutoRepeat").toBool() &&
                       !(modifiers & ~Qt::KeypadModifier);
    event->setProperty("accepted", taken);
    if (!taken)
        return;
    if (button->property("checkable").toBool())
        QMetaObject::invokeMethod(button, "toggle");
    QMetaObject::invokeMethod(button, "clicked");
}
