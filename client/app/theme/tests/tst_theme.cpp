/*
 * Checks how Theme moves between the light and dark schemes: where a switch ends, what it shows
 * half way, where a switch during a switch begins, and when nothing may change. The role names are
 * read from ColorScheme's meta-object, so the checks extend to a new role by themselves. Most
 * tests pass no system watcher, which counts as light, and set the transition's time by hand. The
 * last one drives a real watcher from a fake portal on a private bus.
 */
#include "colorscheme.h"
#include "fakeportal.h"
#include "privatebus.h"
#include "systemcolorscheme.h"
#include "theme.h"

#include <QAbstractAnimation>
#include <QDBusConnection>
#include <QDBusVariant>
#include <QMetaProperty>
#include <QSignalSpy>
#include <QTest>

namespace {

using Mode = Theme::Mode;

// Every role of the scheme, read through the property of the same name: on the scheme itself or
// on the theme (which must expose each one).
QList<QByteArray> roleNames() {
    QList<QByteArray> names;
    const QMetaObject &meta = ColorScheme::staticMetaObject;
    for (int i = meta.propertyOffset(); i < meta.propertyCount(); ++i)
        names << meta.property(i).name();
    return names;
}

// ColorScheme is a gadget, not a QObject, so its properties are read through the meta-object.
QColor role(const ColorScheme &scheme, const QByteArray &name) {
    const QMetaObject &meta = ColorScheme::staticMetaObject;
    return meta.property(meta.indexOfProperty(name)).readOnGadget(&scheme).value<QColor>();
}

// A role the theme does not expose reads as an invalid colour, which then fails the comparison
// with the scheme.
QColor role(const Theme &theme, const QByteArray &name) {
    return theme.property(name).value<QColor>();
}

const ColorScheme &schemeFor(bool dark) {
    return dark ? ColorScheme::dark() : ColorScheme::light();
}

// Holds the running light/dark blend at `fraction` of its way.
void stepTransition(Theme &theme, qreal fraction) {
    // Needs a switch under way. Pausing keeps the event loop from moving the time on, and setting
    // the time still runs the blend at once. With a duration of 200 ms, a fraction of 0.5 sets the
    // time to 100 ms.
    QAbstractAnimation *transition = theme.transition();
    QCOMPARE(transition->state(), QAbstractAnimation::Running);
    transition->pause();
    transition->setCurrentTime(int(transition->duration() * fraction));
}

// Accepts the ends in either order, since a channel may rise or fall on the way to dark. The
// slack, about half an 8-bit colour step, absorbs rounding.
bool between(float value, float a, float b) {
    constexpr float slack = 1.0f / 512;
    return value >= std::min(a, b) - slack && value <= std::max(a, b) + slack;
}

} // namespace

class ThemeTest : public QObject {
    Q_OBJECT

private slots:
    void switchEndsOnTargetScheme_data();
    void switchEndsOnTargetScheme();
    void midSwitchBlendsEveryRole();
    void switchDuringSwitchStartsFromShownColours();
    void sameModeChangesNothing();
    void followsSystemUnlessForced();
};

// Every row flips the dark flag, which is why the test can expect exactly one darkChanged.
void ThemeTest::switchEndsOnTargetScheme_data() {
    QTest::addColumn<Mode>("from");
    QTest::addColumn<Mode>("to");
    QTest::addColumn<bool>("dark");

    QTest::newRow("system (light) to dark") << Mode::System << Mode::Dark << true;
    QTest::newRow("light to dark") << Mode::Light << Mode::Dark << true;
    QTest::newRow("dark to light") << Mode::Dark << Mode::Light << false;
    QTest::newRow("dark to system (light)") << Mode::Dark << Mode::System << false;
}

void ThemeTest::switchEndsOnTargetScheme() {
    QFETCH(Mode, from);
    QFETCH(Mode, to);
    QFETCH(bool, dark);

    Theme theme(nullptr);
    theme.setMode(from);
    // Completes the switch to `from` before the spies exist, so they count the second switch only.
    theme.transition()->setCurrentTime(theme.transition()->duration());
    QSignalSpy darkChanged(&theme, &Theme::darkChanged);
    QSignalSpy colorsChanged(&theme, &Theme::colorsChanged);

    theme.setMode(to);
    QCOMPARE(theme.dark(), dark); // at once; only the colours take their time
    QCOMPARE(darkChanged.count(), 1);
    QTRY_COMPARE(theme.transition()->state(), QAbstractAnimation::Stopped);

    // The number of steps depends on timing, so only a lower bound can be checked.
    QVERIFY(colorsChanged.count() >= 1);
    QCOMPARE(theme.colors(), schemeFor(dark));
    // Reads through the properties too, so one bound to the wrong role is noticed even when
    // colors() is right.
    for (const QByteArray &name : roleNames())
        QCOMPARE(role(theme, name), role(schemeFor(dark), name));
}

void ThemeTest::midSwitchBlendsEveryRole() {
    Theme theme(nullptr);
    theme.setMode(Mode::Dark);
    stepTransition(theme, 0.5);

    const ColorScheme &light = ColorScheme::light();
    const ColorScheme &dark = ColorScheme::dark();
    for (const QByteArray &name : roleNames()) {
        const QColor shown = role(theme, name);
        const QColor a = role(light, name);
        const QColor b = role(dark, name);
        QVERIFY2(between(shown.redF(), a.redF(), b.redF()) &&
                     between(shown.greenF(), a.greenF(), b.greenF()) &&
                     between(shown.blueF(), a.blueF(), b.blueF()),
                 name.constData());
        // Half way means half way, not one end: a role that differs is neither scheme's value.
        if (a != b)
            QVERIFY2(shown != a && shown != b, name.constData());
    }
}

void ThemeTest::switchDuringSwitchStartsFromShownColours() {
    Theme theme(nullptr);
    theme.setMode(Mode::Dark);
    stepTransition(theme, 0.5);
    // Has to be a copy: colors() returns a reference to the colours that the next switch
    // overwrites.
    const ColorScheme halfway = theme.colors();

    theme.setMode(Mode::Light);
    // At fraction 0 the blend shows its starting colours. If it started from the dark scheme
    // instead of the shown colours, this would be full dark and not the halfway mix.
    stepTransition(theme, 0.0);
    QCOMPARE(theme.colors(), halfway);

    theme.transition()->setCurrentTime(theme.transition()->duration());
    QCOMPARE(theme.colors(), ColorScheme::light());
}

void ThemeTest::sameModeChangesNothing() {
    Theme theme(nullptr);
    theme.setMode(Mode::Light);
    QSignalSpy modeChanged(&theme, &Theme::modeChanged);
    QSignalSpy darkChanged(&theme, &Theme::darkChanged);
    QSignalSpy colorsChanged(&theme, &Theme::colorsChanged);

    theme.setMode(Mode::Light);
    // The mode does change here, which gives the single modeChanged, but light stays light, so no
    // blend starts. The repeated Light before it emits nothing.
    theme.setMode(Mode::System); // the absent system watcher counts as light

    QCOMPARE(modeChanged.count(), 1);
    QCOMPARE(darkChanged.count(), 0);
    QCOMPARE(colorsChanged.count(), 0);
    QCOMPARE(theme.transition()->state(), QAbstractAnimation::Stopped);
}

void ThemeTest::followsSystemUnlessForced() {
    // The portal's signal carries one; QtDBus relays only registered types.
    qRegisterMetaType<QDBusVariant>();
    PrivateBus bus;
    if (!bus.start())
        QSKIP(qPrintable(bus.errorString()));
    const QString portalName = QStringLiteral("portal");
    const QString clientName = QStringLiteral("client");
    QDBusConnection portalBus = QDBusConnection::connectToBus(bus.address(), portalName);
    FakePortal portal(2);
    QVERIFY(portalBus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                                     QDBusConnection::ExportAllSlots |
                                         QDBusConnection::ExportAllSignals));
    QVERIFY(portalBus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    {
        // The block ends the theme, and with it the watcher, before the client connection is
        // closed below.
        auto *system =
            new SystemColorScheme(QDBusConnection::connectToBus(bus.address(), clientName));
        Theme theme(system); // takes the watcher as its child
        QSignalSpy systemChanged(system, &SystemColorScheme::darkChanged);
        QVERIFY(!theme.dark());

        portal.change(FakePortal::appearance, FakePortal::colorSchemeKey, 1);
        QTRY_VERIFY(theme.dark());

        theme.setMode(Mode::Light);
        QVERIFY(!theme.dark());
        portal.change(FakePortal::appearance, FakePortal::colorSchemeKey, 2);
        portal.change(FakePortal::appearance, FakePortal::colorSchemeKey, 1);
        // The three signals are dark from the first change, then light and dark again from the two
        // above. Waiting for the third shows that the watcher has handled them all while the theme
        // stayed forced to light.
        QTRY_COMPARE(systemChanged.count(), 3);
        QVERIFY(!theme.dark());

        // The system is dark by now, and the theme has to take that over at once, without another
        // signal from the portal.
        theme.setMode(Mode::System);
        QVERIFY(theme.dark());
    }
    QDBusConnection::disconnectFromBus(clientName);
    QDBusConnection::disconnectFromBus(portalName);
}

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
