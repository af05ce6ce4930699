/*
 * Decides when a text cursor is drawn, using two timers: blink_ flips it on each tick, and the
 * single-shot idle_ ends the blinking. Activation, input events and a changed timeout go through
 * poke(), which restarts the cycle. Whether it blinks is read from blink_ itself, so code that
 * starts or stops that timer must emit blinkingChanged.
 */
#include "caretblink.h"

#include <QEvent>

CaretBlink::CaretBlink(QObject *parent) : QObject(parent) {
    // As long as the cursor blinked before; Windows' default caret time.
    blink_.setInterval(530);
    connect(&blink_, &QTimer::timeout, this, [this] { setShown(!shown_); });
    idle_.setSingleShot(true);
    connect(&idle_, &QTimer::timeout, this, &CaretBlink::rest);
}

void CaretBlink::setActive(bool active) {
    if (active_ == active)
        return;
    active_ = active;
    emit activeChanged();
    if (active) {
        poke();
        return;
    }
    // Read before the timer stops: after rest() it is already false, and no second signal is due.
    const bool wasBlinking = blinking();
    blink_.stop();
    idle_.stop();
    setShown(false);
    if (wasBlinking)
        emit blinkingChanged();
}

void CaretBlink::setInterval(int ms) {
    if (ms <= 0 || blink_.interval() == ms)
        return;
    blink_.setInterval(ms); // restarts a running timer
    emit intervalChanged();
}

void CaretBlink::setTimeout(int ms) {
    if (timeout_ == ms)
        return;
    timeout_ = ms;
    emit timeoutChanged();
    // Counted from now, as if this were input.
    poke();
}

void CaretBlink::setTarget(QObject *target) {
    if (target_ == target)
        return;
    // The QPointer is null once the old target has been destroyed.
    if (target_)
        target_->removeEventFilter(this);
    target_ = target;
    if (target_)
        target_->installEventFilter(this);
    emit targetChanged();
}

void CaretBlink::poke() {
    if (!active_)
        return;
    setShown(true);
    const bool wasBlinking = blinking();
    blink_.start();
    if (timeout_ > 0)
        idle_.start(timeout_);
    else
        idle_.stop();
    if (!wasBlinking)
        emit blinkingChanged();
}

bool CaretBlink::eventFilter(QObject *watched, QEvent *event) {
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::TouchBegin:
    case QEvent::InputMethod:
        poke();
        break;
    default:
        break;
    }
    // The base class returns false, so the target still receives the event.
    return QObject::eventFilter(watched, event);
}

void CaretBlink::setShown(bool shown) {
    if (shown_ == shown)
        return;
    shown_ = shown;
    emit shownChanged();
}

void CaretBlink::rest() {
    blink_.stop();
    // The last tick may have left the cursor hidden.
    setShown(true);
    emit blinkingChanged();
}
