// Where the usage chart draws: chart space, the smooth curve, the bands, labels and grid, and
// the line moving between two data sets.
#include "chartgeometry.h"

#include <QTest>

using namespace std::chrono;
using chartcards::Instant;

// The expected coordinates are worked out by hand from small inputs. QCOMPARE allows doubles a
// tiny relative error, so rounding in the last bits does not fail a test.
class ChartGeometryTest : public QObject {
    Q_OBJECT

private slots:
    void chartPoints_data() {
        QTest::addColumn<qint64>("afterSinceUs");
        QTest::addColumn<double>("value");
        QTest::addColumn<QPointF>("point");

        // An hour in microseconds; it does not fit in 32 bits, and its type keeps the products
        // below in 64 bits.
        const qint64 hour = 3'600'000'000;
        QTest::newRow("start") << qint64(0) << 10.0 << QPointF(0, 10);
        // Had the extra 900 us counted, x would be about 50.000001, far enough off for the
        // comparison to fail.
        QTest::newRow("middle, partial millisecond dropped")
            << 12 * hour + 900 << 50.0 << QPointF(50, 50);
        QTest::newRow("now") << 24 * hour << 100.0 << QPointF(100, 100);
        // Time is not clamped as the value is: 25 h of a 24 h span gives x of about 104.17.
        QTest::newRow("ahead of the clock lies past 100")
            << 25 * hour << 30.0 << QPointF(100.0 * 25 / 24, 30);
        QTest::newRow("over 100 is drawn at the top") << 6 * hour << 120.0 << QPointF(25, 100);
        QTest::newRow("below 0 at the bottom") << 6 * hour << -4.0 << QPointF(25, 0);
    }
    void chartPoints() {
        QFETCH(qint64, afterSinceUs);
        QFETCH(double, value);
        QFETCH(QPointF, point);
        const Instant since = Instant(seconds(1'790'000'000));
        // The build time is what lands on x = 100, so the span here is 24 h.
        const Instant builtAt = since + 24h;
        const QList<QPointF> points = chartgeometry::chartPoints(
            {{since + microseconds(afterSinceUs), value}}, since, builtAt);
        QCOMPARE(points.size(), 1);
        QCOMPARE(points[0], point);
    }

    void spanCountsWholeMilliseconds() {
        const Instant since = Instant(seconds(1'790'000'000));
        // The card reads the clock a little after the window was cut: 1000.9 ms -> 1000 ms.
        const QList<QPointF> points = chartgeometry::chartPoints(
            {{since + 500ms, 1}, {since + 1000ms, 2}}, since, since + 1000900us);
        // 500 of 1000 ms is exactly 50; dividing by 1000.9 would give about 49.96.
        QCOMPARE(points[0].x(), 50.0);
        QCOMPARE(points[1].x(), 100.0);
    }

    void toScreenAndPlotArea() {
        // The full form keeps 36 px on the left and 20 px at the bottom out of the plot; the
        // compact one uses the whole size.
        const QRectF full = chartgeometry::plotArea(QSizeF(436, 140), false);
        QCOMPARE(full, QRectF(36, 0, 400, 120));
        QCOMPARE(chartgeometry::plotArea(QSizeF(300, 56), true), QRectF(0, 0, 300, 56));
        // Screen y grows downwards, so 25 lands at 120 - 0.25 * 120 = 90. An x of 110 runs past
        // the right edge to 36 + 1.1 * 400 = 476.
        const QList<QPointF> screen =
            chartgeometry::toScreen({{0, 0}, {50, 100}, {100, 25}, {110, 50}}, full);
        QCOMPARE(screen, (QList<QPointF>{{36, 120}, {236, 0}, {436, 90}, {476, 60}}));
    }

    void curveControlPoints() {
        const chartgeometry::Curve curve =
            chartgeometry::curve({{0, 100}, {50, 0}, {100, 50}});
        QCOMPARE(curve.start, QPointF(0, 100));
        QCOMPARE(curve.segments.size(), 2);
        // D(0) = 0, D(1) = 0.15 * (P2 - P0) / 2, D(2) = 0.15 * (P2 - P1) / 2.
        QCOMPARE(curve.segments[0].control1, QPointF(0, 100));
        // D(1) is 0.15 * (100, -50) / 2 = (7.5, -3.75); taken from P1 it gives this point.
        QCOMPARE(curve.segments[0].control2, QPointF(42.5, 3.75));
        QCOMPARE(curve.segments[0].end, QPointF(50, 0));
        // The same D(1) added to P1, so the curve passes through it without a kink. The control
        // point lies above the highest point, so the curve can rise slightly past its data.
        QCOMPARE(curve.segments[1].control1, QPointF(57.5, -3.75));
        // D(2) is 0.15 * (50, 50) / 2 = (3.75, 3.75), taken from P2.
        QCOMPARE(curve.segments[1].control2, QPointF(96.25, 46.25));
        QCOMPARE(curve.segments[1].end, QPointF(100, 50));
    }

    void twoPointsMakeOneSegment() {
        const chartgeometry::Curve curve = chartgeometry::curve({{0, 10}, {40, 30}});
        QCOMPARE(curve.segments.size(), 1);
        // D(0) is zero, so the first control point falls on the start. D(1) is 0.15 * (40, 20) / 2
        // = (3, 1.5).
        QCOMPARE(curve.segments[0].control1, QPointF(0, 10));
        // P1 - 0.15 * (P1 - P0) / 2
        QCOMPARE(curve.segments[0].control2, QPointF(37, 28.5));
    }

    void areaClosesDownToTheBottom() {
        const chartgeometry::Curve curve = chartgeometry::curve({{10, 50}, {60, 20}, {90, 40}});
        const QPainterPath area = chartgeometry::areaPath(curve, 100);
        const QRectF bounds = area.boundingRect();
        QCOMPARE(bounds.left(), 10.0);
        QCOMPARE(bounds.right(), 90.0);
        QCOMPARE(bounds.bottom(), 100.0);
        // At x = 60 the line is at y = 20, so 90 lies below it, inside the fill, and 10 lies above
        // it, outside.
        QVERIFY(area.contains(QPointF(60, 90)));
        QVERIFY(!area.contains(QPointF(60, 10)));
        // Highest on screen means the smallest y.
        QCOMPARE(chartgeometry::highestY({{10, 50}, {60, 20}, {90, 40}}), 20.0);
    }

    void bottomLabels_data() {
        QTest::addColumn<int>("hours");
        QTest::addColumn<QStringList>("texts");
        // Half of one hour needs its decimal, while 3 and 12 are written without one.
        QTest::newRow("1") << 1 << QStringList{"1h ago", "0.5h ago", "Now"};
        QTest::newRow("6") << 6 << QStringList{"6h ago", "3h ago", "Now"};
        QTest::newRow("24") << 24 << QStringList{"24h ago", "12h ago", "Now"};
    }
    void bottomLabels() {
        QFETCH(int, hours);
        QFETCH(QStringList, texts);
        QStringList got;
        QList<double> positions;
        for (const chartgeometry::AxisLabel &label : chartgeometry::bottomLabels(hours)) {
            got << label.text;
            positions << label.position;
        }
        QCOMPARE(got, texts);
        // Positions are percentages of the plot's width, the same for each window.
        QCOMPARE(positions, (QList<double>{0, 50, 100}));
    }

    void leftLabels() {
        QStringList got;
        for (const chartgeometry::AxisLabel &label : chartgeometry::leftLabels())
            got << QString::number(label.position) + "=" + label.text;
        QCOMPARE(got, (QStringList{"0=0%", "25=25%", "50=50%", "75=75%", "100=100%"}));
    }

    void gridDashesAcrossThePlot() {
        // A plot 100 wide and 80 high: dashes 3 long every 7 px from its left edge, the last
        // one cut at its right edge, on the lines at 25, 50 and 75 %.
        const QList<QLineF> dashes = chartgeometry::gridDashes(QRectF(10, 20, 100, 80));
        // Dashes start at 10, 17 and so on up to 10 + 14 * 7 = 108, which makes 15 on each of the
        // three lines.
        QCOMPARE(dashes.size(), 3 * 15);
        // The lines come from the bottom up: 25 % is at y = 100 - 0.25 * 80 = 80, then 60 and 40.
        QCOMPARE(dashes.first(), QLineF(10, 80, 13, 80));
        QCOMPARE(dashes[1], QLineF(17, 80, 20, 80));
        // A full dash would end at 111, so it is cut to the plot's right edge at 110.
        QCOMPARE(dashes[14], QLineF(108, 80, 110, 80));
        QCOMPARE(dashes[15].y1(), 60.0);
        QCOMPARE(dashes.last(), QLineF(108, 40, 110, 40));
        QVERIFY(chartgeometry::gridDashes(QRectF()).isEmpty());
    }

    void blend_data() {
        QTest::addColumn<QList<QPointF>>("from");
        QTest::addColumn<QList<QPointF>>("to");
        QTest::addColumn<double>("t");
        QTest::addColumn<QList<QPointF>>("expected");

        // Each y of `b` is 20 more than in `a`, so halfway adds 10.
        const QList<QPointF> a{{0, 0}, {50, 40}, {100, 20}};
        const QList<QPointF> b{{0, 20}, {50, 60}, {100, 40}};
        QTest::newRow("same length, start") << a << b << 0.0 << a;
        QTest::newRow("same length, halfway")
            << a << b << 0.5 << QList<QPointF>{{0, 10}, {50, 50}, {100, 30}};
        QTest::newRow("same length, end") << a << b << 1.0 << b;
        QTest::newRow("nothing before: the new line at once") << QList<QPointF>{} << b << 0.0 << b;
        // Lengths differ: both are resampled to the longer one by proportional index.
        QTest::newRow("fewer to more, start")
            << QList<QPointF>{{0, 0}, {100, 100}} << a << 0.0
            << QList<QPointF>{{0, 0}, {50, 50}, {100, 100}};
        // Resampled to three points, the target's middle is (50, 50). Halfway from 40 to 50 is 45,
        // and from 20 to 100 is 60.
        QTest::newRow("more to fewer, halfway")
            << a << QList<QPointF>{{0, 0}, {100, 100}} << 0.5
            << QList<QPointF>{{0, 0}, {50, 45}, {100, 60}};
        // At the end the result is the target's own two points, without the middle one that
        // resampling added.
        QTest::newRow("more to fewer, end")
            << a << QList<QPointF>{{0, 0}, {100, 100}} << 1.0
            << QList<QPointF>{{0, 0}, {100, 100}};
    }
    void blend() {
        QFETCH(QList<QPointF>, from);
        QFETCH(QList<QPointF>, to);
        QFETCH(double, t);
        QFETCH(QList<QPointF>, expected);
        QCOMPARE(chartgeometry::blend(from, to, t), expected);
    }
};

QTEST_APPLESS_MAIN(ChartGeometryTest)
#include "tst_chartgeometry.moc"
