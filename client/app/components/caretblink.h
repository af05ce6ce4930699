#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// When a text cursor is drawn: it blinks while its field is in use, and after `timeout` ms
// without input it stops, shown, as GTK's cursor does (gtk-cursor-blink-timeout). Each blink
// makes the window draw a frame; a field left focused on a screen nobody types at otherwise
// keeps the process busy for as long as it stays open.
//
// Input is a call to poke() (the field's text or cursor moved) or a key press, click, touch or
// input method event on `target`. It shows the cursor and starts the blinking over.
class CaretBlink : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // Whether the field shows a cursor at all: focused, editable, nothing selected.
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY activeChanged)
    // Whether the cursor is drawn now; never while inactive.
    Q_PROPERTY(bool shown READ shown NOTIFY shownChanged)
    // Whether it still alternates; false once it has rested for `timeout`.
    Q_PROPERTY(bool blinking READ blinking NOTIFY blinkingChanged)
    // Milliseconds the cursor stays shown, then hidden.
    Q_PROPERTY(int interval READ interval WRITE setInterval NOTIFY intervalChanged)
    // Milliseconds without input after which it stops blinking; 0 or less: it never stops.
    Q_PROPERTY(int timeout READ timeout WRITE setTimeout NOTIFY timeoutChanged)
    // The item whose input events count as input; not owned.
    Q_PROPERTY(QObject *target READ target WRITE setTarget NOTIFY targetChanged)

public:
    explicit CaretBlink(QObject *parent = nullptr);

    bool active() const { return active_; }
    void setActive(bool active);
    bool shown() const { return shown_; }
    bool blinking() const { return blink_.isActive(); }
    int interval() const { return blink_.interval(); }
    void setInterval(int ms);
    int timeout() const { return timeout_; }
    void setTimeout(int ms);
    QObject *target() const { return target_; }
    void setTarget(QObject *target);

    // Input: while active, shows the cursor and blinks again from the start.
    Q_INVOKABLE void poke();

signals:
    void activeChanged();
    void shownChanged();
    void blinkingChanged();
    void intervalChanged();
    void timeoutChanged();
    void targetChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setShown(bool shown);
    void rest();

    bool active_ = false;
    bool shown_ = false;
    int timeout_ = 10000;
    QPointer<QObject> target_;
    QTimer blink_; // each tick shows or hides the cursor
    QTimer idle_;  // fires `timeout` after the last input
};
