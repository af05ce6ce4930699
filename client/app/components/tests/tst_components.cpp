/*
 * Each test builds a small QML snippet in one shared window, acts on it with synthesized mouse and
 * key events or by setting properties, and judges the result by signals, property values or the
 * pixels of a grabbed frame. The engine and the window serve the whole run, while the created
 * object and the collected warnings belong to a single data row and are reset around it. The
 * `_data` functions supply the rows that their namesakes fetch. State that changes at once is
 * compared directly; whatever waits for an animation, a timer or a frame is polled with the QTRY
 * macros. The spinning arc's geometry is checked as plain arithmetic, without a window.
 */
#include <QImage>
#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include "progressarc.h"
#include "qmlscene.h"

#include <algorithm>
#include <cmath>
#include <memory>

// Creates components of the AppVerdan module in an offscreen window and drives them with the
// mouse and keyboard.
class ComponentsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void createsWithoutWarnings_data();
    void createsWithoutWarnings();
    void disabledButtonIgnoresClicks_data();
    void disabledButtonIgnoresClicks();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void textFieldFloatsLabel_data();
    void textFieldFloatsLabel();
    void textFieldTakesTypedText();
    void passwordFieldMasksUntilRevealed();
    void segmentedButtonEmitsPickedValue();
    void snackbarHostShowsQueuedMessagesInTurn();
    void dialogClosesOnEscape();
    void iconButtonToolTipFollowsHoverAndFocus();
    void progressRingFillsClockwiseFromTop_data();
    void progressRingFillsClockwiseFromTop();
    void spinningArcMovesOnlyClockwise();
    void spinningRingTurnsOnItsOwn();
    void outlineOpensGapForLabel_data();
    void outlineOpensGapForLabel();

private:
    // Creates `qml` (after the imports) in the window; nullptr (and a warning) on errors.
    QQuickItem *create(const QByteArray &qml);
    // Left-clicks the middle of `item`. The event goes through the window, so an item lying on top
    // would get it instead.
    void click(QQuickItem *item);
    // Pixels of a grab that differ from the window's own colour.
    int paintedPixels(const QImage &grab) const;
    // Whether the pixel of a grab at `at` (window coordinates) differs from the window's colour.
    bool paintedAt(const QImage &grab, QPoint at) const;
    static int openedPopups(QObject *root);

    // Declared before the window and the object, hence destroyed after both: QML objects must not
    // outlive their engine.
    QQmlEngine engine_;
    QQuickWindow window_;
    // Holds the scene of the current row. Pointers obtained from create() must not be kept past
    // cleanup(), which resets it.
    std::unique_ptr<QObject> object_;
    // What the engine reported since init(), kept so that a failing row can name the QML error.
    QList<QQmlError> warnings_;
};

void ComponentsTest::initTestCase() {
    // Lets `import AppVerdan` be resolved from the resources built into the program.
    engine_.addImportPath(QStringLiteral("qrc:/"));
    // Connected before the first component is created, so errors raised while a snippet loads are
    // collected as well as later ones from bindings.
    connect(&engine_, &QQmlEngine::warnings, this,
            [this](const QList<QQmlError> &warnings) { warnings_ << warnings; });
    window_.resize(800, 600);
    window_.show();
    // Grabs and clicks need a window that is really on screen; a failure here stops the run before
    // it yields misleading results.
    QVERIFY(QTest::qWaitForWindowExposed(&window_));
}

void ComponentsTest::init() {
    // The pattern matches every message, so any warning logged during a row fails it. Qt Test
    // forgets the setting when a test function ends, which is why it is made here and not once in
    // initTestCase().
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    warnings_.clear();
}

void ComponentsTest::cleanup() {
    // Emptying the window between rows matters to the pixel checks: a leftover item would count as
    // painted in the next row.
    object_.reset();
}

QQuickItem *ComponentsTest::create(const QByteArray &qml) {
    return createScene(engine_, window_, object_,
                       "import QtQuick\nimport QtQuick.Layouts\nimport AppVerdan\n" + qml);
}

int ComponentsTest::paintedPixels(const QImage &grab) const {
    // In this format each pixel is a 32-bit word with opaque alpha, the same layout that
    // QColor::rgb() returns, so the two compare as plain integers.
    const QImage image = grab.convertToFormat(QImage::Format_RGB32);
    const QRgb background = window_.color().rgb();
    int painted = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // The comparison is exact: a faint antialiased edge counts as painted just like a solid
        // pixel.
        painted += int(std::count_if(line, line + image.width(),
                                     [background](QRgb pixel) { return pixel != background; }));
    }
    return painted;
}

bool ComponentsTest::paintedAt(const QImage &grab, QPoint at) const {
    // A grab is measured in device pixels. At a ratio of 2, the window position (60, 28) is read
    // from pixel (120, 56).
    const qreal ratio = grab.devicePixelRatio();
    return grab.pixelColor(QPoint(int(at.x() * ratio), int(at.y() * ratio))).rgb()
           != window_.color().rgb();
}

// Goes through all descendants, not just direct children. The popup class is private to Qt, so it
// is matched by name, and `opened` is true only once the enter transition has finished.
int ComponentsTest::openedPopups(QObject *root) {
    int opened = 0;
    for (QObject *object : root->findChildren<QObject *>())
        opened += object->inherits("QQuickPopup") && object->property("opened").toBool();
    return opened;
}

void ComponentsTest::click(QQuickItem *item) {
    // Mapped to the scene because the event is given in window coordinates, while the item may sit
    // anywhere inside its parents.
    const QPointF centre = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre.toPoint());
}

void ComponentsTest::createsWithoutWarnings_data() {
    QTest::addColumn<QByteArray>("qml");

    // Each row is one root item, which must paint something and log nothing.
    QTest::newRow("FilledButton") << QByteArray("FilledButton { text: 'Go'; icon.name: 'add' }");
    QTest::newRow("OutlinedButton") << QByteArray("OutlinedButton { text: 'Go'; enabled: false }");
    QTest::newRow("TextButton") << QByteArray("TextButton { text: 'Go' }");
    QTest::newRow("IconButton") << QByteArray(
        "IconButton { icon.name: 'refresh'; toolTip: 'Refresh'; checkable: true }");
    QTest::newRow("OutlinedTextField")
        << QByteArray("OutlinedTextField { label: 'Name'; supportingText: 'Hint'; "
                      "leadingIcon: 'person'; text: 'x' }");
    QTest::newRow("OutlinedTextField error")
        << QByteArray("OutlinedTextField { label: 'Code'; error: true; errorText: 'Wrong' }");
    QTest::newRow("OutlinedTextField dense password")
        << QByteArray("OutlinedTextField { dense: true; placeholderText: 'Password'; "
                      "password: true; revealable: true }");
    QTest::newRow("SurfaceCard") << QByteArray(
        "SurfaceCard { outlined: true; Text { text: 'Body' } }");
    QTest::newRow("ChoiceChip") << QByteArray("ChoiceChip { text: 'Web'; checked: true }");
    // Mixes a plain string with an object that carries its own value and icon, so both forms of
    // model entry are loaded.
    QTest::newRow("SegmentedButton")
        << QByteArray("SegmentedButton { compact: true; "
                      "model: ['A', { text: 'B', value: 2, icon: 'apps' }] }");
    // A row with a popup declares openPopups() on its root; the test looks for that function and
    // calls it once the item is in the window.
    QTest::newRow("DropDown open") << QByteArray("DropDown { label: 'Sort'; model: ['New', 'Old']\n"
                                                 "function openPopups() { popup.open() } }");
    QTest::newRow("DropDown with roles")
        << QByteArray("DropDown { textRole: 'name'; valueRole: 'id'\n"
                      "model: [{ name: 'One', id: 1 }, { name: 'Two', id: 2 }]\n"
                      "function openPopups() { popup.open() } }");
    // The menu sits inside an Item because create() returns a QQuickItem, which a popup is not.
    QTest::newRow("PopupMenu open")
        << QByteArray("Item { function openPopups() { menu.open() }\n"
                      "PopupMenu { id: menu\n"
                      "MenuEntry { text: 'Open'; icon.name: 'open_in_new' }\n"
                      "MenuEntry { text: 'Logs'; checkable: true; checked: true } } }");
    QTest::newRow("ModalDialog open")
        << QByteArray("Item { function openPopups() { dialog.open() }\n"
                      "ModalDialog { id: dialog; title: 'Sign out?'; text: 'Sure?'\n"
                      "actions: [TextButton { text: 'No' }, TextButton { text: 'Yes' }] } }");
    QTest::newRow("Snackbar") << QByteArray("Snackbar { text: 'Saved'; actionText: 'Undo' }");
    // The message is shown on completion, so this row needs no openPopups().
    QTest::newRow("SnackbarHost") << QByteArray("SnackbarHost { width: 400; height: 300; "
                                                "Component.onCompleted: show('Saved') }");
    QTest::newRow("ProgressRing") << QByteArray("ProgressRing { }");
    // Covers both modes in one row: the first bar keeps the defaults, the second is determinate
    // and half full.
    QTest::newRow("LinearProgress")
        << QByteArray("Column { LinearProgress { } LinearProgress { indeterminate: false; "
                      "value: 0.5 } }");
    QTest::newRow("Icon") << QByteArray("Icon { name: 'hub'; size: 32 }");
}

void ComponentsTest::createsWithoutWarnings() {
    QFETCH(QByteArray, qml);
    QQuickItem *item = create(qml);
    QVERIFY(item);
    // Popups need the window, which the item has only now.
    const bool opens = item->metaObject()->indexOfMethod("openPopups()") >= 0;
    // QML functions appear in the meta-object, so a row that declares none gives an index of -1
    // and skips this step.
    if (opens)
        QMetaObject::invokeMethod(item, "openPopups");
    // The component shows up once its enter transition has begun, and stays once animations
    // have run on.
    QTRY_VERIFY(paintedPixels(window_.grabWindow()) > 0);
    // Waits out the enter transition and requires exactly one open popup, so a second one opening
    // by mistake fails too.
    if (opens)
        QTRY_COMPARE(openedPopups(item), 1);
    // Gives later frames and bindings time to log a warning or to make the component vanish before
    // the final checks.
    QTest::qWait(200);
    QVERIFY(paintedPixels(window_.grabWindow()) > 0);
    // value(0) yields an empty error for an empty list, so the message is valid to build even when
    // nothing was reported.
    QVERIFY2(warnings_.isEmpty(), qPrintable(warnings_.value(0).toString()));
}

void ComponentsTest::disabledButtonIgnoresClicks_data() {
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<bool>("enabled");

    // Four types in two states make eight rows. The enabled rows prove that the click lands,
    // without which a count of 0 for the disabled ones would mean nothing.
    for (const char *type : {"FilledButton", "OutlinedButton", "TextButton", "IconButton"}) {
        QTest::addRow("%s enabled", type) << QByteArray(type) << true;
        QTest::addRow("%s disabled", type) << QByteArray(type) << false;
    }
}

void ComponentsTest::disabledButtonIgnoresClicks() {
    QFETCH(QByteArray, type);
    QFETCH(bool, enabled);
    QQuickItem *button = create(
        type + " { text: 'Go'; icon.name: 'add'; enabled: " + (enabled ? "true" : "false") + " }");
    QVERIFY(button);
    // The button is known here only as a QQuickItem, which has no clicked signal, so the signal is
    // looked up by name at run time.
    QSignalSpy clicked(button, SIGNAL(clicked()));

    click(button);
    QCOMPARE(clicked.count(), enabled ? 1 : 0);
}

// Real key events on a focused button: Enter and Return press it as Space does, once per
// press however long the key is held; a disabled button and a modified key do nothing.
void ComponentsTest::keysPressTheFocusedButton_data() {
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("presses");

    const QList<std::pair<const char *, QByteArray>> buttons{
        {"FilledButton", "FilledButton { text: 'Go' }"},
        {"OutlinedButton", "OutlinedButton { text: 'Go' }"},
        {"TextButton", "TextButton { text: 'Go' }"},
        {"IconButton", "IconButton { icon.name: 'more_vert'; toolTip: 'More options for Birch' }"},
        {"ChoiceChip", "ChoiceChip { text: 'Web'; checkable: false }"},
    };
    // Five buttons with four keys each, plus the disabled one below, give 21 rows. Enter carries
    // the keypad modifier, as it does on a real keyboard, and must still press; Ctrl must not.
    for (const auto &[name, qml] : buttons) {
        QTest::addRow("%s Return", name) << qml << int(Qt::Key_Return) << 0 << 1;
        QTest::addRow("%s Enter", name) << qml << int(Qt::Key_Enter) << int(Qt::KeypadModifier)
                                        << 1;
        QTest::addRow("%s Space", name) << qml << int(Qt::Key_Space) << 0 << 1;
        QTest::addRow("%s Ctrl+Return", name) << qml << int(Qt::Key_Return)
                                              << int(Qt::ControlModifier) << 0;
    }
    QTest::newRow("disabled Return")
        << QByteArray("FilledButton { text: 'Go'; enabled: false }") << int(Qt::Key_Return) << 0
        << 0;
}

void ComponentsTest::keysPressTheFocusedButton() {
    QFETCH(QByteArray, qml);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);
    QQuickItem *button = create(qml);
    QVERIFY(button);
    window_.requestActivate();
    // An item has active focus only in an active window, so the focus check below would fail
    // without this wait.
    QVERIFY(QTest::qWaitForWindowActive(&window_));
    button->forceActiveFocus(Qt::TabFocusReason);
    // A disabled item can't take active focus, so the check excuses it; its key events must then
    // produce no click.
    QVERIFY(button->hasActiveFocus() || !button->isEnabled());
    QSignalSpy clicked(button, SIGNAL(clicked()));

    const auto keys = Qt::KeyboardModifiers(modifiers);
    QTest::keyPress(&window_, Qt::Key(key), keys);
    // Held down: the repeats press nothing more.
    for (int i = 0; i < 3; ++i) {
        // Built by hand because QTest::keyPress() has no way to mark an event as an auto-repeat,
        // which is what the last argument does.
        QKeyEvent repeat(QEvent::KeyPress, key, keys, QString(), true);
        QCoreApplication::sendEvent(&window_, &repeat);
    }
    QTest::keyRelease(&window_, Qt::Key(key), keys);
    // Counted after the release, so it doesn't matter whether a button clicks on press or on
    // release. One press and three repeats must add up to one click.
    QCOMPARE(clicked.count(), presses);
}

void ComponentsTest::textFieldFloatsLabel_data() {
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("floating");

    const QByteArray plain("OutlinedTextField { label: 'Name' }");
    QTest::newRow("empty") << plain << false << false;
    QTest::newRow("empty, focused") << plain << true << true;
    QTest::newRow("holding text") << QByteArray("OutlinedTextField { label: 'Name'; text: 'a' }")
                                  << false << true;
    // Has both text and focus, either of which would float the label of a field that isn't dense.
    QTest::newRow("dense never floats")
        << QByteArray("OutlinedTextField { label: 'Name'; dense: true; text: 'a' }") << true
        << false;
}

void ComponentsTest::textFieldFloatsLabel() {
    QFETCH(QByteArray, qml);
    QFETCH(bool, focused);
    QFETCH(bool, floating);
    QQuickItem *field = create(qml);
    QVERIFY(field);
    if (focused)
        click(field);
    // Also guards the unfocused rows: a field that grabbed focus by itself would float its label
    // for the wrong reason.
    QCOMPARE(field->hasActiveFocus(), focused);

    // `floating` is the state aimed for and must be right at once, whereas `lift` travels there
    // between 0 and 1.
    QCOMPARE(field->property("floating").toBool(), floating);
    // The label (and the gap in the outline) arrive there after a short animation.
    QTRY_COMPARE(field->property("lift").toReal(), floating ? 1.0 : 0.0);
}

void ComponentsTest::textFieldTakesTypedText() {
    QQuickItem *field = create("OutlinedTextField { label: 'Name' }");
    QVERIFY(field);
    // Typed keys go to the window and from there to the item with focus, so the field has to be
    // clicked first.
    click(field);
    for (char key : {'o', 'p', 's'})
        QTest::keyClick(&window_, key);

    QCOMPARE(field->property("text").toString(), QStringLiteral("ops"));
    QVERIFY(field->property("floating").toBool());
}

void ComponentsTest::passwordFieldMasksUntilRevealed() {
    QQuickItem *field =
        create("OutlinedTextField { label: 'Password'; password: true; revealable: true; "
               "text: 'abc' }");
    QVERIFY(field);
    // One bullet for each of the three characters; the masking is in the displayed text.
    QCOMPARE(field->property("displayText").toString(), QString(3, QChar(0x2022)));

    // Set directly rather than through a control in the field, so this checks the masking and not
    // what toggles it.
    field->setProperty("revealed", true);
    QCOMPARE(field->property("displayText").toString(), QStringLiteral("abc"));
}

void ComponentsTest::segmentedButtonEmitsPickedValue() {
    // The first two entries are their own values; the third has a label and a value that differ,
    // so emitting the label instead of 42 would be noticed.
    QQuickItem *segments =
        create("SegmentedButton { width: 300; model: ['a', 'b', { text: 'C', value: 42 }] }");
    QVERIFY(segments);
    QSignalSpy activated(segments, SIGNAL(activated(int, QVariant)));
    QCOMPARE(segments->property("currentValue").toString(), QStringLiteral("a"));

    // Thirds of the width: click the middle of the last one, then again.
    const QPointF last = segments->mapToScene(QPointF(segments->width() * 5 / 6, 20));
    // With a width of 300, the point is at x = 250, halfway through the last segment, which spans
    // 200 to 300.
    QTest::mouseClick(&window_, Qt::LeftButton, {}, last.toPoint());
    // Picking the segment that is already current must emit nothing, hence one signal for two
    // clicks.
    QTest::mouseClick(&window_, Qt::LeftButton, {}, last.toPoint());

    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated[0][0].toInt(), 2);
    QCOMPARE(activated[0][1].toInt(), 42);
    QCOMPARE(segments->property("currentIndex").toInt(), 2);
    QCOMPARE(segments->property("currentValue").toInt(), 42);
}

void ComponentsTest::snackbarHostShowsQueuedMessagesInTurn() {
    QQuickItem *host = create("SnackbarHost { width: 400; height: 300; timeout: 100 }");
    QVERIFY(host);
    // Untyped parameters of a QML function are QVariants, and a call from C++ has to pass both, so
    // an empty one stands for the second.
    QMetaObject::invokeMethod(host, "show", Q_ARG(QVariant, QStringLiteral("first")),
                              Q_ARG(QVariant, QVariant()));
    QMetaObject::invokeMethod(host, "show", Q_ARG(QVariant, QStringLiteral("second")),
                              Q_ARG(QVariant, QVariant()));

    // Checked before the event loop runs again, so the timeout can't yet have moved on. The
    // message on show isn't counted as pending.
    QCOMPARE(host->property("currentText").toString(), QStringLiteral("first"));
    QCOMPARE(host->property("pendingCount").toInt(), 1);

    QTRY_COMPARE(host->property("currentText").toString(), QStringLiteral("second"));
    QCOMPARE(host->property("pendingCount").toInt(), 0);

    // With nothing left in the queue, the second message's timeout hides the snackbar instead of
    // replacing its text.
    QTRY_VERIFY(!host->property("showing").toBool());
}

void ComponentsTest::dialogClosesOnEscape() {
    // The dialog isn't among the scene's child items, so an alias on the root makes it reachable
    // from C++.
    QQuickItem *scene = create("Item { property alias dialog: dialog\n"
                               "ModalDialog { id: dialog; title: 'Sign out?' } }");
    QVERIFY(scene);
    QObject *dialog = scene->property("dialog").value<QObject *>();
    QMetaObject::invokeMethod(dialog, "open");
    // Escape is sent only after the enter transition, so the test closes a dialog that is fully
    // open.
    QTRY_VERIFY(dialog->property("opened").toBool());

    QTest::keyClick(&window_, Qt::Key_Escape);
    // `opened` drops as soon as closing begins; `visible` stays true until the exit transition is
    // over, so this waits for the end.
    QTRY_VERIFY(!dialog->property("visible").toBool());
}

// An icon button's tooltip shows while the pointer or keyboard focus is on the button, and goes
// when neither is.
void ComponentsTest::iconButtonToolTipFollowsHoverAndFocus() {
    // Hover effects follow the platform, and the offscreen one has none.
    QQuickItem *scene =
        create("Row { padding: 40\n"
               "IconButton { icon.name: 'refresh'; toolTip: 'Refresh'; hoverEnabled: true }\n"
               "IconButton { icon.name: 'add'; toolTip: 'Add'; hoverEnabled: true } }");
    QVERIFY(scene);
    // Child items come in the order they are declared, and value() gives null instead of asserting
    // if there are none.
    QQuickItem *refresh = scene->childItems().value(0);
    QVERIFY(refresh);
    const auto shownTips = [scene] {
        QStringList texts;
        // A tip that is still fading in or out is left out, so the list holds the fully open ones.
        for (QObject *object : scene->findChildren<QObject *>())
            if (object->inherits("QQuickToolTip") && object->property("opened").toBool())
                texts << object->property("text").toString();
        return texts;
    };
    const QPoint centre =
        refresh->mapToScene(QPointF(refresh->width() / 2, refresh->height() / 2)).toPoint();

    QTest::mouseMove(&window_, centre);
    QTRY_COMPARE(shownTips(), QStringList{"Refresh"});
    // The row's padding of 40 keeps (5, 5) off both buttons.
    QTest::mouseMove(&window_, QPoint(5, 5));
    QTRY_COMPARE(shownTips(), QStringList{});

    // From the keyboard: Tab onto the first button, then on to the second.
    refresh->forceActiveFocus(Qt::TabFocusReason);
    // The pointer is still away from the buttons, so focus alone must bring the tip up.
    QTRY_COMPARE(shownTips(), QStringList{"Refresh"});
    QTest::keyClick(&window_, Qt::Key_Tab);
    // Comparing the whole list also proves that the first button's tip has gone.
    QTRY_COMPARE(shownTips(), QStringList{"Add"});

    // A click puts the tooltip away (it would cover what the click opens), and it stays away
    // while the pointer rests on the button; it comes back once the pointer has left and
    // returned.
    scene->childItems().value(1)->setFocus(false);
    // Neither hover nor focus is left on a button, so the pointer alone accounts for the next tip.
    QTRY_COMPARE(shownTips(), QStringList{});
    QTest::mouseMove(&window_, centre);
    QTRY_COMPARE(shownTips(), QStringList{"Refresh"});
    QTest::mouseClick(&window_, Qt::LeftButton, {}, centre);
    QTRY_COMPARE(shownTips(), QStringList{});
    QTest::qWait(800); // longer than the tooltip's delay
    // Compared once, without polling: a tip that had come back during the wait must fail the test,
    // not be waited out.
    QCOMPARE(shownTips(), QStringList{});
    QTest::mouseMove(&window_, QPoint(5, 5));
    QTest::mouseMove(&window_, centre);
    QTRY_COMPARE(shownTips(), QStringList{"Refresh"});
}

void ComponentsTest::progressRingFillsClockwiseFromTop_data() {
    QTest::addColumn<qreal>("value");
    // Quadrants of the ring: top right, bottom right, bottom left, top left.
    QTest::addColumn<QList<bool>>("painted");

    QTest::newRow("nothing") << 0.0 << QList<bool>{false, false, false, false};
    QTest::newRow("a quarter") << 0.25 << QList<bool>{true, false, false, false};
    QTest::newRow("a half") << 0.5 << QList<bool>{true, true, false, false};
    QTest::newRow("three quarters") << 0.75 << QList<bool>{true, true, true, false};
    QTest::newRow("all") << 1.0 << QList<bool>{true, true, true, true};
    // A value above 1 must look like a full ring and not wrap round to half of one.
    QTest::newRow("beyond all") << 1.5 << QList<bool>{true, true, true, true};
}

// A determinate ring starts at twelve o'clock and runs clockwise.
void ComponentsTest::progressRingFillsClockwiseFromTop() {
    QFETCH(qreal, value);
    QFETCH(QList<bool>, painted);
    QQuickItem *ring = create("ProgressRing { x: 20; y: 20; indeterminate: false; value: "
                              + QByteArray::number(value) + " }");
    QVERIFY(ring);
    // The probe points hold for this size alone. The centre is 20 + 48 / 2 = 44, and 45 degrees
    // along a radius of 22 is about 15.6 either way, which gives 60 and 28.
    QCOMPARE(ring->width(), 48.0);
    // On the circle through the middle of the stroke (radius 22 around the centre at 44, 44),
    // 45 degrees into each quadrant, clear of the round caps at the quadrants' borders.
    const QPoint probes[] = {{60, 28}, {60, 60}, {28, 60}, {28, 28}};
    QTRY_VERIFY(paintedAt(window_.grabWindow(), probes[0]) == painted[0]);
    // All four quadrants are read from the same frame, taken once the first probe is as expected.
    const QImage grab = window_.grabWindow();
    for (int quadrant = 0; quadrant < 4; ++quadrant)
        QVERIFY2(paintedAt(grab, probes[quadrant]) == painted[quadrant],
                 qPrintable(QStringLiteral("quadrant %1").arg(quadrant)));
    // Nothing outside the ring.
    QVERIFY(!paintedAt(grab, QPoint(44, 44)));
}

// Both ends of the spinning arc only ever move clockwise, the arc stays between 10 and 270
// degrees, and it starts at twelve o'clock.
void ComponentsTest::spinningArcMovesOnlyClockwise() {
    // Angles grow clockwise from three o'clock, so -90 is twelve o'clock.
    const ProgressArc::Arc first = ProgressArc::spinningArc(0);
    QCOMPARE(first.start, -90.0);
    QCOMPARE(first.sweep, 10.0);
    // The way from one angle to the next, in (-180, 180]: samples 4 ms apart move far less.
    const auto step = [](qreal from, qreal to) {
        // fmod keeps the sign of the difference, so the result may still be the long way round.
        // From 350 to 5 it is -345, which becomes 15 forward; from 5 to 350 it is 345, which
        // becomes -15, a step back.
        qreal way = std::fmod(to - from, 360.0);
        if (way <= -180)
            way += 360;
        else if (way > 180)
            way -= 360;
        return way;
    };
    ProgressArc::Arc last = first;
    // Samples from 4 to 47988 ms, each compared with the one before it.
    for (qint64 ms = 4; ms <= 2 * 18 * 1333; ms += 4) {
        const ProgressArc::Arc arc = ProgressArc::spinningArc(ms);
        QVERIFY2(arc.sweep >= 10 - 1e-9 && arc.sweep <= 270 + 1e-9, qPrintable(QString::number(ms)));
        const qreal tail = step(last.start, arc.start);
        // The leading end is start plus sweep, so it can run backwards even while the start
        // advances: going from start 0, sweep 20 to start 4, sweep 10 moves the tail by 4 but the
        // head by -6, and fails. The small tolerance absorbs rounding.
        const qreal head = step(last.start + last.sweep, arc.start + arc.sweep);
        QVERIFY2(tail >= -1e-6 && head >= -1e-6,
                 qPrintable(QStringLiteral("at %1 ms: tail %2, head %3").arg(ms).arg(tail).arg(head)));
        last = arc;
    }
}

// Spinning, the ring repaints on its own; a determinate one holds still.
void ComponentsTest::spinningRingTurnsOnItsOwn() {
    QQuickItem *spinning = create("ProgressRing { x: 20; y: 20 }");
    QVERIFY(spinning);
    QTRY_VERIFY(paintedPixels(window_.grabWindow()) > 0);
    const QImage before = window_.grabWindow();
    // Nothing touches the ring between the two grabs, so a difference can come only from its own
    // animation.
    QTRY_VERIFY(window_.grabWindow() != before);

    spinning->setProperty("indeterminate", false);
    spinning->setProperty("value", 0.3);
    // A value of 0.3 covers 108 degrees from the top, which includes this probe at 45 degrees.
    QTRY_VERIFY(paintedAt(window_.grabWindow(), QPoint(60, 28)));
    const QImage still = window_.grabWindow();
    QTest::qWait(100);
    // The grabs must match pixel for pixel, so any leftover movement after the switch to
    // determinate shows up.
    QCOMPARE(window_.grabWindow(), still);
}

void ComponentsTest::outlineOpensGapForLabel_data() {
    QTest::addColumn<qreal>("gapWidth");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<bool>("painted");

    // A 200 x 56 outline at (20, 20) with the gap from x = 12 (in the outline) on.
    const struct {
        // `withGap` is whether the point is painted when the gap is open. A gap 60 wide starting
        // at 12 spans x = 32 to 92 in the window, so 28 lies left of it, 50 inside and 150 to the
        // right. The last row and column of the outline are 20 + 56 - 1 = 75 and 20 + 200 - 1 =
        // 219.
        const char *where;
        QPoint at;
        bool withGap;
    } points[] = {
        {"top edge, left of the gap", {28, 20}, true},
        {"top edge, in the gap", {50, 20}, false},
        {"top edge, right of the gap", {150, 20}, true},
        {"bottom edge, under the gap", {50, 75}, true},
        {"bottom edge, right", {150, 75}, true},
        {"left edge", {20, 48}, true},
        {"right edge", {219, 48}, true},
        {"inside", {120, 48}, false},
    };
    for (const auto &point : points) {
        // Closing the gap changes the expectation for one point only, the one at (50, 20), which
        // is then part of the whole top edge. The point inside the outline stays unpainted either
        // way.
        QTest::addRow("no gap: %s", point.where)
            << 0.0 << point.at << (point.withGap || point.at == QPoint(50, 20));
        QTest::addRow("gap: %s", point.where) << 60.0 << point.at << point.withGap;
    }
}

// The outline of fields and drop-downs is whole without a label gap, and opens only the gap in
// its top edge for one.
void ComponentsTest::outlineOpensGapForLabel() {
    QFETCH(qreal, gapWidth);
    QFETCH(QPoint, at);
    QFETCH(bool, painted);
    QQuickItem *outline =
        create("NotchedOutline { x: 20; y: 20; width: 200; height: 56; color: 'black'; gapWidth: "
               + QByteArray::number(gapWidth) + " }");
    QVERIFY(outline);
    // Some points are expected to be blank and would pass on an empty window, so the outline must
    // have been drawn first.
    QTRY_VERIFY(paintedPixels(window_.grabWindow()) > 0);
    QCOMPARE(paintedAt(window_.grabWindow(), at), painted);
}

QTEST_MAIN(ComponentsTest)
#include "tst_components.moc"
