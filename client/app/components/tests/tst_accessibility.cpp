// The components as assistive tools meet them, through Qt's accessibility interfaces (the ones
// the AT-SPI bridge serves): every control acts on its accessible "Press" as on a click, what is
// hidden is not in the tree, and a password field gives out its name and mask, never its text.
#include "applicationsettings.h"

#include <QAccessible>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include "qmlscene.h"

#include <memory>

namespace {

// Events go nowhere: no bridge runs in this test, the interfaces are asked directly.
void ignoreUpdate(QAccessibleEvent *) {}

QAccessibleInterface *accessible(QObject *object) {
    return QAccessible::queryAccessibleInterface(object);
}

// The names come in tree order, so comparing the list checks order and completeness as well as the
// names. `iface` must not be null.
QStringList childNames(QAccessibleInterface *iface) {
    QStringList names;
    for (int i = 0; i < iface->childCount(); ++i)
        names.append(iface->child(i)->text(QAccessible::Name));
    return names;
}

// The item below `root` (through child items, as delegates are parented) that is a `className`
// reading `text`.
QQuickItem *findItem(QQuickItem *root, const char *className, const QString &text) {
    // Depth first: a child is checked before its own descendants, and the first match wins. `root`
    // itself is not checked, and the text must match exactly.
    for (QQuickItem *child : root->childItems()) {
        if (child->inherits(className) && child->property("text").toString() == text)
            return child;
        if (QQuickItem *found = findItem(child, className, text))
            return found;
    }
    return nullptr;
}

// The result says whether "Press" was offered, not whether it had an effect: a disabled button
// gives true as well. The tests therefore count signals to see what the press did.
bool press(QObject *object) {
    QAccessibleInterface *iface = accessible(object);
    if (!iface || !iface->actionInterface() ||
        !iface->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()))
        return false;
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

} // namespace

// Tests share one engine and one window, while each test puts its own scene into object_ through
// create(), and cleanup() drops it again. Qt Test runs the slots in declared order, with
// initTestCase() once at the start, cleanup() after each test or data row, and a _data slot ahead
// of the test it feeds.
class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void pressActsAsAClick_data();
    void pressActsAsAClick();
    void pressOnDisabledButtonDoesNothing();
    void pressPicksDropDownEntry();
    void pressTriggersMenuEntry();
    void hiddenItemsAreNotInTheTree();
    void passwordFieldGivesNameAndMaskOnly();
    void plainFieldGivesItsText();
    void fieldKeepsItsHintLineWhenToolsConnect_data();
    void fieldKeepsItsHintLineWhenToolsConnect();

private:
    QQuickItem *create(const QByteArray &qml);
    // Looks up an objectName in the QObject tree, where findItem() follows child items; null when
    // nothing has that name.
    QObject *child(const char *name) { return object_->findChild<QObject *>(name); }

    // Members are destroyed in reverse order, so a scene still held in object_ goes first, then
    // the window, and the engine last.
    QQmlEngine engine_;
    QQuickWindow window_;
    std::unique_ptr<QObject> object_;
};

void AccessibilityTest::initTestCase() {
    // Installed before accessibility is switched on, so that the updates this causes already end
    // in ignoreUpdate().
    QAccessible::installUpdateHandler(ignoreUpdate);
    QAccessible::setActive(true);
    prepareEngine(engine_);
    window_.resize(800, 600);
    window_.show();
    // Items count as visible only within a shown window's scene, so the tests wait until the
    // window is on screen.
    QVERIFY(QTest::qWaitForWindowExposed(&window_));
}

void AccessibilityTest::cleanup() {
    object_.reset();
}

QQuickItem *AccessibilityTest::create(const QByteArray &qml) {
    // The imports are put in front here, so the tests and data rows hold just the component.
    return createScene(engine_, window_, object_, "import QtQuick\nimport AppVerdan\n" + qml);
}

void AccessibilityTest::pressActsAsAClick_data() {
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QByteArray>("signal");

    // The signal is kept as a signature string because the controls are defined in QML and the
    // rows differ in which signal they expect.
    const QByteArray clicked = SIGNAL(clicked());
    QTest::newRow("filled button") << QByteArray("FilledButton { text: 'Go' }") << clicked;
    QTest::newRow("outlined button") << QByteArray("OutlinedButton { text: 'Go' }") << clicked;
    QTest::newRow("text button") << QByteArray("TextButton { text: 'Try again' }") << clicked;
    QTest::newRow("icon button") << QByteArray(
                                        "IconButton { icon.name: 'refresh'; toolTip: 'Refresh' }")
                                 << clicked;
    QTest::newRow("choice chip") << QByteArray("ChoiceChip { text: 'Web' }") << clicked;
    // The signal watched here belongs to the group, not to the segment that is pressed.
    QTest::newRow("segment") << QByteArray("SegmentedButton { model: ['1h', '6h', '24h'] }")
                             << QByteArray(SIGNAL(activated(int, QVariant)));
}

void AccessibilityTest::pressActsAsAClick() {
    QFETCH(QByteArray, qml);
    QFETCH(QByteArray, signal);
    QQuickItem *control = create(qml);
    QVERIFY(control);
    QSignalSpy spy(control, signal.constData());

    // A segmented button is a group; its segments are the controls.
    QObject *target = control;
    if (control->inherits("QQuickFocusScope")) {
        // The middle segment is used, so that its index differs from both ends of the model.
        target = findItem(control, "QQuickAbstractButton", QStringLiteral("6h"));
        QVERIFY(target);
    }
    QVERIFY(press(target));
    // Exactly one: a press that both a QML handler and the default action carried out would count
    // two.
    QCOMPARE(spy.count(), 1);
    // "6h" is the second entry of the model 1h, 6h, 24h, hence index 1 counting from 0.
    if (control->inherits("QQuickFocusScope"))
        QCOMPARE(control->property("currentIndex").toInt(), 1);
    // The click alone would not show that the chip changed state; after a single press it must be
    // checked.
    if (qml.startsWith("ChoiceChip"))
        QVERIFY(control->property("checked").toBool());
}

void AccessibilityTest::pressOnDisabledButtonDoesNothing() {
    QQuickItem *button = create("FilledButton { text: 'Sign in'; enabled: false }");
    QVERIFY(button);
    QSignalSpy clicked(button, SIGNAL(clicked()));
    // True although the button is disabled: AccessibleItem lists the press action for any button,
    // and its doAction() returns before the click when the item is not enabled.
    QVERIFY(press(button));
    QCOMPARE(clicked.count(), 0);
}

void AccessibilityTest::pressPicksDropDownEntry() {
    // Starting on index 2 makes the later choice of index 0 a real change.
    QQuickItem *dropDown = create("DropDown { model: ['1 h', '6 h', '24 h']; currentIndex: 2 }");
    QVERIFY(dropDown);
    QSignalSpy activated(dropDown, SIGNAL(activated(int)));
    QObject *popup = dropDown->property("popup").value<QObject *>();
    QVERIFY(press(dropDown)); // opens the list, as a click does
    // `opened` turns true only once the popup's opening transition has ended, so it is polled.
    QTRY_VERIFY(popup->property("opened").toBool());

    auto *content = popup->property("contentItem").value<QQuickItem *>();
    QVERIFY(content);
    QQuickItem *entry = nullptr;
    // The list's entries may be created some time after the popup opens, so the search is repeated
    // until it finds one or the wait runs out.
    QTRY_VERIFY((entry = findItem(content, "QQuickItemDelegate", QStringLiteral("1 h"))));
    QVERIFY(press(entry));
    QCOMPARE(activated.count(), 1);
    // The signal's argument is the index of the entry, and '1 h' stands first in the model.
    QCOMPARE(activated[0][0].toInt(), 0);
    // `visible` stays true while the popup plays its closing transition, so this waits too.
    QTRY_VERIFY(!popup->property("visible").toBool());
}

void AccessibilityTest::pressTriggersMenuEntry() {
    // The Item is there because create() hands back a QQuickItem; its alias is how the test
    // reaches the menu.
    QQuickItem *scene = create("Item { property alias menu: menu\n"
                               "PopupMenu { id: menu\n"
                               "MenuEntry { objectName: 'signOut'; text: 'Sign out' } } }");
    QVERIFY(scene);
    QObject *menu = scene->property("menu").value<QObject *>();
    QMetaObject::invokeMethod(menu, "open");
    QTRY_VERIFY(menu->property("opened").toBool());
    QObject *entry = child("signOut");
    QVERIFY(entry);
    // Unlike the buttons, a menu entry is watched through `triggered`, which follows from the
    // click that the press action invokes.
    QSignalSpy triggered(entry, SIGNAL(triggered()));

    QVERIFY(press(entry));
    QCOMPARE(triggered.count(), 1);
    QTRY_VERIFY(!menu->property("visible").toBool());
}

void AccessibilityTest::hiddenItemsAreNotInTheTree() {
    // Of these children, 'Hidden' and the progress bar fail on visibility, 'Transparent' fails on
    // opacity, and 'Inside hidden' is never reached because its invisible parent ends the descent.
    // That leaves 'Shown' and 'Search', in this order.
    QQuickItem *group = create("Column {\n"
                               "Accessible.role: Accessible.Grouping; Accessible.name: 'Box'\n"
                               "TextButton { text: 'Shown' }\n"
                               "TextButton { text: 'Hidden'; visible: false }\n"
                               "TextButton { text: 'Transparent'; opacity: 0 }\n"
                               "Item { visible: false; TextButton { text: 'Inside hidden' } }\n"
                               "OutlinedTextField { label: 'Search' }\n"
                               "LinearProgress { visible: false } }");
    QVERIFY(group);
    QAccessibleInterface *iface = accessible(group);
    QVERIFY(iface);
    QCOMPARE(childNames(iface), (QStringList{"Shown", "Search"}));
    // Not even the field's own (hidden) "Show password" button.
    QAccessibleInterface *field = iface->child(1);
    // The field's role is EditableText, which speaks for its content, so the texts drawn inside it
    // are not listed as children either.
    QCOMPARE(field->childCount(), 0);
}

void AccessibilityTest::passwordFieldGivesNameAndMaskOnly() {
    QQuickItem *field = create("OutlinedTextField { label: 'App Verdan password'; password: true;"
                               " revealable: true; text: 's3cret pass';"
                               " supportingText: 'In Bitwarden: APP_VERDAN_PASSWORD' }");
    QVERIFY(field);
    QAccessibleInterface *iface = accessible(field);
    QVERIFY(iface);
    QCOMPARE(iface->role(), QAccessible::EditableText);
    // The state still has to mark the field as a password field, although its name and value are
    // replaced.
    QVERIFY(iface->state().passwordEdit);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("App Verdan password"));
    // Its hint line is its description, as any field's is.
    QCOMPARE(iface->text(QAccessible::Description),
             QStringLiteral("In Bitwarden: APP_VERDAN_PASSWORD"));

    // The typed text has 11 characters, 6 before the space and 4 after it, so the mask is 11
    // bullets: it tells the length and nothing else.
    const QString mask(11, QChar(0x2022));
    QCOMPARE(iface->text(QAccessible::Value), mask);
    QAccessibleTextInterface *text = iface->textInterface();
    QVERIFY(text);
    QCOMPARE(text->characterCount(), 11);
    QCOMPARE(text->text(0, 11), mask);
    int start = 0, end = 0;
    // Offset 2 lies inside the first word of the typed text. Word and line queries are separate
    // ways to read a field, so each is checked on its own.
    QVERIFY(!text->textAtOffset(2, QAccessible::WordBoundary, &start, &end).contains(u"s3cret"));
    QVERIFY(!text->textAtOffset(0, QAccessible::LineBoundary, &start, &end).contains(u"s3cret"));
    // The field's reveal button is in the tree, named.
    QCOMPARE(childNames(iface), QStringList{"Show password"});
}

void AccessibilityTest::plainFieldGivesItsText() {
    QQuickItem *field = create("OutlinedTextField { label: 'Username'; text: 'quelby' }");
    QVERIFY(field);
    QAccessibleInterface *iface = accessible(field);
    QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("Username"));
    // The name has 6 characters, so the range 0 to 6 covers it all. A field that isn't masked must
    // return them as typed.
    QCOMPARE(iface->textInterface()->text(0, 6), QStringLiteral("quelby"));
}

void AccessibilityTest::fieldKeepsItsHintLineWhenToolsConnect_data() {
    QTest::addColumn<QByteArray>("qml");
    QTest::addColumn<QString>("description");
    QTest::newRow("hint") << QByteArray("OutlinedTextField { label: 'Username';"
                                        " supportingText: 'The name you sign in with' }")
                          << "The name you sign in with";
    // Covers the masked field, where the description must be the hint and must not give away the
    // typed text.
    QTest::newRow("password") << QByteArray(
                                     "OutlinedTextField { label: 'App Verdan password';"
                                     " password: true; text: 's3cret pass';"
                                     " supportingText: 'In Bitwarden: APP_VERDAN_PASSWORD' }")
                              << "In Bitwarden: APP_VERDAN_PASSWORD";
    // Both texts are set and `error` is true, so the error text is the one expected.
    QTest::newRow("error") << QByteArray("OutlinedTextField { label: '6-digit code';"
                                         " supportingText: 'From the app'; error: true;"
                                         " errorText: 'Wrong code' }")
                           << "Wrong code";
    // A placeholder is no hint line: it is the field's name where it has no label.
    QTest::newRow("placeholder") << QByteArray("OutlinedTextField { dense: true;"
                                               " placeholderText: 'Search apps' }")
                                 << "";
}

void AccessibilityTest::fieldKeepsItsHintLineWhenToolsConnect() {
    QFETCH(QByteArray, qml);
    QFETCH(QString, description);
    // Accessibility has been active since initTestCase(), so the field is already created with it
    // on; the setActive() call below then covers the other case, where tools connect to an
    // existing field.
    QQuickItem *field = create(qml);
    QVERIFY(field);
    // What Qt Quick Controls do when an assistive tool connects, and on creation while one is
    // connected: the field's accessible description becomes its placeholder text.
    QAccessible::setActive(true);
    QAccessibleInterface *iface = accessible(field);
    QCOMPARE(iface->text(QAccessible::Description), description);
    QVERIFY(!iface->text(QAccessible::Description).contains(u"s3cret"));

    // It follows the hint line: an error's text takes its place, and leaves it again.
    field->setProperty("errorText", "Not accepted");
    // In the "error" row the flag is already true, and there the new errorText alone changes the
    // description.
    field->setProperty("error", true);
    QCOMPARE(iface->text(QAccessible::Description), QStringLiteral("Not accepted"));
    field->setProperty("error", false);
    // Compared with the field's own supportingText, not with `description`: in the "error" row the
    // expected text is now 'From the app', while the column holds 'Wrong code'.
    QCOMPARE(iface->text(QAccessible::Description), field->property("supportingText").toString());
}

// Supplies main() with an application object. The include after it is needed because a class with
// Q_OBJECT is defined in this source file.
QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
