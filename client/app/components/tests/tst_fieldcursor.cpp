#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "caretblink.h"
#include "qmlscene.h"

#include <memory>

// The cursor of a real OutlinedTextField in a window, driven by real mouse and key events:
// it blinks, rests shown once nothing happens for the (here shortened) timeout, and blinks
// again on input or when focus comes back. Plain, password and dense fields alike.
class FieldCursorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void restsShownThenBlinksOnInput_data();
    void restsShownThenBlinksOnInput();
    void focusComingBackBlinksAgain();
    void productTimeoutIsTenSeconds();

private:
    static constexpr int interval = 50;
    static constexpr int timeout = 600;

    // The field `qml` describes, focused by a click, its cursor blinking on short clocks.
    QQuickItem *focusedField(const QByteArray &qml);
    void click(QQuickItem *item);
    // Waits for the cursor to rest, then checks that it stays put, drawn, for a while.
    void expectRestingCursor();
    void expectBlinkingCursor();

    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QObject> object_;
    CaretBlink *caret_ = nullptr;
    QQuickItem *cursor_ = nullptr;
};

void FieldCursorTest::initTestCase() {
    engine_.addImportPath(QStringLiteral("qrc:/"));
    window_.resize(400, 200);
    window_.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window_));
    window_.requestActivate();
    QVERIFY(QTest::qWaitForWindowActive(&window_));
}

void FieldCursorTest::init() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void FieldCursorTest::cleanup() {
    object_.reset();
    caret_ = nullptr;
    cursor_ = nullptr;
}

void FieldCursorTest::click(QQuickItem *item) {
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, 20));
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
}

QQuickItem *FieldCursorTest::focusedField(const QByteArray &qml) {
    auto *field =
        createScene(engine_, window_, object_, "import QtQuick\nimport AppVerdan\n" + qml);
    if (!field)
        return nullptr;
    field->setPosition(QPointF(20, 40));
    click(field);
    // The field makes its cursor when it first shows one.
    caret_ = field->findChild<CaretBlink *>();
    cursor_ = caret_ ? qobject_cast<QQuickItem *>(caret_->parent()) : nullptr;
    if (!cursor_ || !field->hasActiveFocus())
        return nullptr;
    caret_->setInterval(interval);
    caret_->setTimeout(timeout);
    return field;
}

void FieldCursorTest::expectBlinkingCursor() {
    QVERIFY(cursor_->isVisible());
    // Counted, not sampled: a look every so often could keep missing a 50 ms phase.
    QSignalSpy toggled(cursor_, &QQuickItem::opacityChanged);
    QTRY_VERIFY(toggled.count() >= 2);
}

void FieldCursorTest::expectRestingCursor() {
    QTRY_VERIFY_WITH_TIMEOUT(!caret_->blinking(), 5 * timeout);
    QSignalSpy toggled(cursor_, &QQuickItem::opacityChanged);
    QTest::qWait(10 * interval);
    QVERIFY(toggled.isEmpty());
    QCOMPARE(cursor_->opacity(), 1.0);
    QVERIFY(cursor_->isVisible());
}

enum class Wake { KeyMovingNothing, TypedKey, Click };

void FieldCursorTest::restsShownThenBlinksOnInput_data() {
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<Wake>("wake");
    QTest::addColumn<QString>("typed");

    // Home in an empty field changes neither text nor cursor: the key itself wakes it.
    QTest::newRow("plain, Home key")
        << QByteArray("OutlinedTextField { label: 'Name' }") << Wake::KeyMovingNothing << QString();
    QTest::newRow("password, typed key")
        << QByteArray("OutlinedTextField { label: 'Password'; password: true; revealable: true }")
        << Wake::TypedKey << QStringLiteral("x");
    QTest::newRow("dense search, click")
        << QByteArray("OutlinedTextField { dense: true; leadingIcon: 'search'; "
                      "placeholderText: 'Search apps' }")
        << Wake::Click << QString();
}

void FieldCursorTest::restsShownThenBlinksOnInput() {
    QFETCH(QByteArray, qml);
    QFETCH(Wake, wake);
    QFETCH(QString, typed);
    QQuickItem *field = focusedField(qml);
    QVERIFY(field);
    expectBlinkingCursor();
    expectRestingCursor();

    switch (wake) {
    case Wake::KeyMovingNothing:
        QTest::keyClick(&window_, Qt::Key_Home);
        break;
    case Wake::TypedKey:
        QTest::keyClick(&window_, 'x');
        break;
    case Wake::Click:
        click(field);
        break;
    }
    QCOMPARE(field->property("text").toString(), typed);
    QVERIFY(caret_->blinking());
    QCOMPARE(cursor_->opacity(), 1.0);
    expectBlinkingCursor();
    expectRestingCursor();
}

void FieldCursorTest::focusComingBackBlinksAgain() {
    QQuickItem *field = focusedField("OutlinedTextField { label: 'Name'; text: 'abc' }");
    QVERIFY(field);
    expectRestingCursor();

    QQuickItem elsewhere(window_.contentItem());
    elsewhere.forceActiveFocus();
    QVERIFY(!field->hasActiveFocus());
    QVERIFY(!cursor_->isVisible());
    QVERIFY(!caret_->blinking());

    field->forceActiveFocus(Qt::TabFocusReason);
    QCOMPARE(cursor_->opacity(), 1.0);
    expectBlinkingCursor();
}

// The tests shorten the clocks; the product rests after GTK's ten seconds.
void FieldCursorTest::productTimeoutIsTenSeconds() {
    auto *field = createScene(engine_, window_, object_,
                              "import QtQuick\nimport AppVerdan\nOutlinedTextField { }");
    QVERIFY(field);
    field->forceActiveFocus();
    auto *caret = field->findChild<CaretBlink *>();
    QVERIFY(caret);
    QCOMPARE(caret->timeout(), 10000);
    QCOMPARE(caret->interval(), 530);
}

QTEST_MAIN(FieldCursorTest)
#include "tst_fieldcursor.moc"
