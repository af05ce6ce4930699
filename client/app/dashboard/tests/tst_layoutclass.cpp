// Layout classes and side margins by the body's width.
#include "dashboardstate.h"
#include "layoutclass.h"

#include <QTest>

// Each row checks one width twice, through the layoutclass functions and through a fresh
// DashboardState, so the two cannot drift apart unnoticed.
class LayoutClassTest : public QObject {
    Q_OBJECT

private slots:
    void byWidth_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("margin");

        // Cast to int because an enum class has no implicit conversion to the int column.
        const int narrow = int(LayoutClass::Narrow), medium = int(LayoutClass::Medium),
                  wide = int(LayoutClass::Wide);
        QTest::newRow("0") << 0.0 << narrow << 12;
        QTest::newRow("599") << 599.0 << narrow << 12;
        // Fails if the width is rounded before comparing: 599.5 would become 600 and count as
        // medium.
        QTest::newRow("599.5") << 599.5 << narrow << 12;
        QTest::newRow("600") << 600.0 << medium << 16;
        QTest::newRow("899") << 899.0 << medium << 16;
        QTest::newRow("899.9") << 899.9 << medium << 16;
        QTest::newRow("900") << 900.0 << wide << 28;
        QTest::newRow("1600") << 1600.0 << wide << 28;
    }
    void byWidth() {
        QFETCH(double, width);
        QFETCH(int, layout);
        QFETCH(int, margin);
        QCOMPARE(int(layoutclass::forWidth(width)), layout);
        QCOMPARE(layoutclass::sideMargin(layoutclass::forWidth(width)), margin);
        // What QML reads from the dashboard's state: never both flags.
        DashboardState state;
        state.setBodyWidth(width);
        // A medium width such as 600 must leave both flags false.
        QCOMPARE(state.wide(), layout == int(LayoutClass::Wide));
        QCOMPARE(state.narrow(), layout == int(LayoutClass::Narrow));
        QCOMPARE(state.sideMargin(), margin);
    }
};

// Runs on QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(LayoutClassTest)
#include "tst_layoutclass.moc"
