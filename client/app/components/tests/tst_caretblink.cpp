#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include "caretblink.h"

#include <memory>

// The cursor's blinking on short clocks: it alternates while active, rests shown once input
// stops for the timeout, wakes on input, and is neither shown nor ticking while inactive.
class CaretBlinkTest : public QObject {
    Q_OBJECT

private slots:
    void blinksWhileActive();
    void restsShownAfterTimeout_data();
    void restsShownAfterTimeout();
    void pokeWakesAResting();
    void pokeDelaysTheRest();
    void inactiveIsHiddenAndStill();
    void noTimeoutBlinksOn();
    void inputOnTargetWakes_data();
    void inputOnTargetWakes();

private:
    static constexpr int interval = 40;
    // Whether `shown` stays unchanged for `ms`.
    static bool stillFor(CaretBlink &caret, int ms);
    // Whether the cursor hides and shows, or shows and hides, within `ms`. Counted, not
    // sampled: a look every so often could keep missing a phase as short as the interval.
    static bool blinksWithin(CaretBlink &caret, int ms);
};

bool CaretBlinkTest::stillFor(CaretBlink &caret, int ms) {
    QSignalSpy changed(&caret, &CaretBlink::shownChanged);
    QTest::qWait(ms);
    return changed.isEmpty();
}

bool CaretBlinkTest::blinksWithin(CaretBlink &caret, int ms) {
    QSignalSpy changed(&caret, &CaretBlink::shownChanged);
    return QTest::qWaitFor([&] { return changed.count() >= 2; }, ms);
}

void CaretBlinkTest::blinksWhileActive() {
    CaretBlink caret;
    caret.setInterval(interval);
    QVERIFY(!caret.shown());
    QSignalSpy changed(&caret, &CaretBlink::shownChanged);
    caret.setActive(true);
    QVERIFY(caret.shown()); // at once, not after the first interval
    QVERIFY(caret.blinking());

    QTRY_VERIFY(changed.count() >= 5);
    QVERIFY(caret.blinking());
}

// Whatever phase the last tick left it in, the resting cursor is shown.
void CaretBlinkTest::restsShownAfterTimeout_data() {
    QTest::addColumn<int>("timeout");
    // Shown for the first interval, hidden for the second, shown for the third...
    QTest::newRow("in a shown phase") << 5 * interval / 2;
    QTest::newRow("in a hidden phase") << 7 * interval / 2;
}

void CaretBlinkTest::restsShownAfterTimeout() {
    QFETCH(int, timeout);
    CaretBlink caret;
    caret.setInterval(interval);
    caret.setTimeout(timeout);
    QSignalSpy blinking(&caret, &CaretBlink::blinkingChanged);
    caret.setActive(true);

    QTRY_VERIFY(!caret.blinking());
    QVERIFY(caret.shown());
    QVERIFY(caret.active());
    QVERIFY(stillFor(caret, 8 * interval));
    QVERIFY(caret.shown());
    QCOMPARE(blinking.count(), 2); // started, then rested
}

void CaretBlinkTest::pokeWakesAResting() {
    CaretBlink caret;
    caret.setInterval(interval);
    caret.setTimeout(10 * interval);
    caret.setActive(true);
    QTRY_VERIFY(!caret.blinking());

    caret.poke();
    QVERIFY(caret.blinking());
    QVERIFY(caret.shown());
    QVERIFY(blinksWithin(caret, 10 * interval));
    // And rests again after another timeout without input.
    QTRY_VERIFY(!caret.blinking());
    QVERIFY(caret.shown());
}

// Typing keeps the cursor shown (each key starts the phase over) and blinking.
void CaretBlinkTest::pokeDelaysTheRest() {
    CaretBlink caret;
    caret.setInterval(8 * interval);
    caret.setTimeout(8 * interval);
    caret.setActive(true);
    QSignalSpy changed(&caret, &CaretBlink::shownChanged);
    for (int i = 0; i < 12; ++i) {
        QTest::qWait(interval);
        caret.poke();
    }
    QVERIFY(caret.blinking()); // 12 intervals in, past the timeout since it became active
    QVERIFY(caret.shown());
    QVERIFY(changed.isEmpty());
}

void CaretBlinkTest::inactiveIsHiddenAndStill() {
    CaretBlink caret;
    caret.setInterval(interval);
    caret.poke(); // no field in use: no cursor to wake
    QVERIFY(!caret.shown());
    QVERIFY(!caret.blinking());
    QVERIFY(stillFor(caret, 4 * interval));

    caret.setActive(true);
    QVERIFY(QTest::qWaitFor([&] { return !caret.shown(); })); // mid-blink...
    caret.setActive(false);
    QVERIFY(!caret.blinking());
    QVERIFY(stillFor(caret, 4 * interval));
    QVERIFY(!caret.shown());

    // ...and coming back shows it at once, blinking again.
    caret.setActive(true);
    QVERIFY(caret.shown());
    QVERIFY(caret.blinking());
}

void CaretBlinkTest::noTimeoutBlinksOn() {
    CaretBlink caret;
    caret.setInterval(interval);
    caret.setTimeout(0);
    caret.setActive(true);
    QTest::qWait(20 * interval);
    QVERIFY(caret.blinking());
    QVERIFY(blinksWithin(caret, 5 * interval));
}

// Events on the field that are input (wake the cursor) and that are not.
void CaretBlinkTest::inputOnTargetWakes_data() {
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("wakes");

    QTest::newRow("key press") << int(QEvent::KeyPress) << true;
    QTest::newRow("mouse press") << int(QEvent::MouseButtonPress) << true;
    QTest::newRow("key release") << int(QEvent::KeyRelease) << false;
    // The pointer passing over the field is not someone typing.
    QTest::newRow("mouse move") << int(QEvent::MouseMove) << false;
}

void CaretBlinkTest::inputOnTargetWakes() {
    QFETCH(int, type);
    QFETCH(bool, wakes);
    QObject field;
    CaretBlink caret;
    caret.setTarget(&field);
    caret.setInterval(interval);
    caret.setTimeout(2 * interval);
    caret.setActive(true);
    QTRY_VERIFY(!caret.blinking());

    const auto kind = QEvent::Type(type);
    const QPointF at(5, 5);
    std::unique_ptr<QEvent> event;
    if (kind == QEvent::KeyPress || kind == QEvent::KeyRelease)
        event = std::make_unique<QKeyEvent>(kind, Qt::Key_Shift, Qt::NoModifier);
    else
        event = std::make_unique<QMouseEvent>(
            kind, at, at, kind == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
            Qt::MouseButtons(), Qt::NoModifier);
    QCoreApplication::sendEvent(&field, event.get());
    QCOMPARE(caret.blinking(), wakes);
    QVERIFY(caret.shown());
}

QTEST_MAIN(CaretBlinkTest)
#include "tst_caretblink.moc"
