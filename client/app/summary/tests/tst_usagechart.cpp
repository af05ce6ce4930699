// The chart items: the line and its fill drawn where the geometry says (past the plot area when
// a point lies ahead of the clock), the grid and where the labels go, and the move between data
// sets.
#include "chartaxes.h"
#include "chartmesh.h"
#include "chartpainternode.h"
#include "usagechart.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

const QColor green = QColor::fromRgba(0xFF2F9E44);

ChartCardInfo cardWith(QList<QPointF> line, int hours = 24) {
    ChartCardInfo card;
    card.color = green;
    card.hours = hours;
    card.line = std::move(line);
    return card;
}

bool isLine(QColor c) {
    return qAbs(c.red() - green.red()) < 40 && qAbs(c.green() - green.green()) < 40 &&
           qAbs(c.blue() - green.blue()) < 40;
}

// Counts the frames that build the chart's nodes afresh.
class CountingChart : public UsageChart {
public:
    using UsageChart::UsageChart;
    int builds = 0;

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override {
        ++builds;
        return UsageChart::updatePaintNode(node, data);
    }
};

// A white 240 x 140 window holding one compact chart, its plot area x 20..220, y 20..120.
struct ChartWindow {
    QQuickWindow window;
    UsageChart chart{window.contentItem()};

    ChartWindow() {
        window.resize(240, 140);
        window.setColor(Qt::white);
        chart.setSize(QSizeF(240, 140));
        chart.setInset(20);
        chart.setCompact(true);
    }
};

// Renders one more frame of `window`.
bool nextFrame(QQuickWindow &window) {
    QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
    window.update();
    return swapped.wait(5000);
}

} // namespace

class UsageChartTest : public QObject {
    Q_OBJECT

private slots:
    void flattenKeepsShortSegmentsAsTheyAre() {
        // Points a pixel apart: one vertex per point.
        QList<QPointF> dense;
        for (int i = 0; i < 50; ++i)
            dense.append({i * 1.0, 10.0 + (i % 2)});
        QCOMPARE(chartmesh::flatten(chartgeometry::curve(dense)), dense);
        // A long swing is cut into pieces that start and end on its points.
        const QList<QPointF> swing{{0, 0}, {100, 60}};
        const QList<QPointF> flat = chartmesh::flatten(chartgeometry::curve(swing));
        QVERIFY(flat.size() > 10);
        QCOMPARE(flat.first(), swing.first());
        QCOMPARE(flat.last(), swing.last());
    }

    void thinKeepsWhatEachColumnShows_data() {
        QTest::addColumn<QList<QPointF>>("polyline");
        QTest::addColumn<double>("column");
        QTest::addColumn<QList<QPointF>>("kept");
        const QList<QPointF> apart{{0, 5}, {1, 9}, {2, 1}, {3, 7}, {4, 2}, {5, 5}};
        QTest::newRow("a pixel apart") << apart << 1.0 << apart;
        QTest::newRow("no column") << apart << 0.0 << apart;
        // In one column: the first, the highest (least y), the lowest and the last, in order.
        QTest::newRow("one column")
            << QList<QPointF>{{0.1, 5}, {0.2, 9}, {0.3, 6}, {0.4, 1}, {0.5, 4}, {0.6, 5}} << 1.0
            << QList<QPointF>{{0.1, 5}, {0.2, 9}, {0.4, 1}, {0.6, 5}};
        QTest::newRow("extremes at the ends")
            << QList<QPointF>{{0.1, 0}, {0.2, 5}, {0.3, 6}, {0.4, 5}, {0.5, 9}} << 1.0
            << QList<QPointF>{{0.1, 0}, {0.5, 9}};
        // Half-pixel columns (a screen at twice the density) keep more.
        QTest::newRow("two columns")
            << QList<QPointF>{{0.1, 5}, {0.2, 9}, {0.3, 1}, {0.6, 2}, {0.7, 8}, {0.8, 3}} << 0.5
            << QList<QPointF>{{0.1, 5}, {0.2, 9}, {0.3, 1}, {0.6, 2}, {0.7, 8}, {0.8, 3}};
        // A curve that comes back to a column it left keeps both visits.
        QTest::newRow("back to a column")
            << QList<QPointF>{{0.2, 1}, {0.4, 2}, {1.5, 3}, {0.5, 4}, {0.6, 5}, {0.7, 6}} << 1.0
            << QList<QPointF>{{0.2, 1}, {0.4, 2}, {1.5, 3}, {0.5, 4}, {0.7, 6}};
    }
    void thinKeepsWhatEachColumnShows() {
        QFETCH(QList<QPointF>, polyline);
        QFETCH(double, column);
        QFETCH(QList<QPointF>, kept);
        QCOMPARE(chartmesh::thin(polyline, column), kept);
    }

    // A day of noisy samples turns back at almost every point. On screen, each column of the
    // plot shows the line over the same rows as a painter stroking the whole flattened curve.
    void denseDayDrawsWhatThePainterDraws() {
        QList<QPointF> day;
        quint32 seed = 7;
        for (int i = 0; i < 1440; ++i) {
            seed = seed * 1664525u + 1013904223u;
            day.append({i * 100.0 / 1439, 10.0 + (seed >> 8) % 80});
        }
        ChartWindow shownDay;
        QQuickWindow &window = shownDay.window;
        UsageChart &chart = shownDay.chart;
        chart.setCard(cardWith(day));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shown = window.grabWindow().convertToFormat(QImage::Format_RGB32);

        QImage painted(shown.size(), QImage::Format_RGB32);
        painted.fill(Qt::white);
        QPainter painter(&painted);
        painter.setRenderHint(QPainter::Antialiasing);
        QPen pen(green, 2);
        pen.setJoinStyle(Qt::RoundJoin);
        painter.setPen(pen);
        painter.drawPolyline(
            QPolygonF(chartmesh::outline(day, chart.plotArea(), 0).polyline)); // not thinned
        painter.end();

        // The rows between a column's highest and lowest pixel that the line covers at least
        // half: darker than the fill under it ever is (its red stays above 190 on white).
        const auto reach = [](const QImage &image, int x) {
            int top = -1, bottom = -1;
            for (int y = 0; y < image.height(); ++y) {
                if (image.pixelColor(x, y).red() < 150) {
                    top = top < 0 ? y : top;
                    bottom = y;
                }
            }
            return std::pair{top, bottom};
        };
        // Joins and edges differ between the two (the scene graph's line bevels where it turns
        // back, its edge fades over a pixel), by a row or two at some tips.
        int columns = 0, offByTwo = 0, offByFour = 0;
        for (int x = 22; x < 218; ++x, ++columns) {
            const auto [shownTop, shownBottom] = reach(shown, x);
            const auto [paintedTop, paintedBottom] = reach(painted, x);
            const int off =
                std::max(qAbs(shownTop - paintedTop), qAbs(shownBottom - paintedBottom));
            offByTwo += off > 1;
            offByFour += off > 3;
        }
        QVERIFY2(offByTwo <= columns / 8 && offByFour <= columns / 20,
                 qPrintable(QStringLiteral("of %1 columns %2 off by two rows or more, %3 by four")
                                .arg(columns)
                                .arg(offByTwo)
                                .arg(offByFour)));
    }

    // Without a GPU the chart is painted in narrow strips (one long path that folds over itself
    // takes the raster engine many times longer); no pixel may tell.
    void stripsPaintWhatOnePathPaints_data() {
        QTest::addColumn<QList<QPointF>>("line");
        QTest::addColumn<double>("shift");
        QTest::addColumn<double>("pixelRatio");

        QList<QPointF> noisy, smooth;
        quint32 seed = 11;
        double level = 50;
        for (int i = 0; i < 1440; ++i) {
            seed = seed * 1664525u + 1013904223u;
            noisy.append({i * 100.0 / 1439, double((seed >> 8) % 1000) / 10});
            level = std::clamp(level + double((seed >> 12) % 7) - 3, 5.0, 95.0);
            smooth.append({i * 100.0 / 1439, level});
        }
        // Turns back on itself, then one long piece over many strips without a point in them.
        const QList<QPointF> back{{0, 40}, {30, 90}, {26, 10}, {34, 60}, {31, 95}, {99, 30}};
        QTest::newRow("noisy day") << noisy << 0.0 << 1.0;
        QTest::newRow("noisy day, off the pixel grid") << noisy << 0.37 << 1.0;
        QTest::newRow("noisy day, two device pixels a unit") << noisy << 0.0 << 2.0;
        QTest::newRow("slow day") << smooth << 0.0 << 1.0;
        QTest::newRow("turning back, long piece") << back << 0.0 << 1.0;
        QTest::newRow("turning back, off the pixel grid") << back << 0.6 << 2.0;
    }

    void stripsPaintWhatOnePathPaints() {
        QFETCH(QList<QPointF>, line);
        QFETCH(double, shift);
        QFETCH(double, pixelRatio);
        const chartmesh::Outline shape =
            chartmesh::outline(line, QRectF(40, 24, 532, 164), 1 / pixelRatio);
        const auto paint = [&](double stripWidth) {
            QImage image(QSize(620, 236) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(pixelRatio);
            image.fill(Qt::white);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.translate(shift, 0);
            ChartPainterNode::paintChart(painter, shape, green, stripWidth);
            return image;
        };
        const QImage whole = paint(1e6); // one strip
        const QImage strips = paint(16);
        qsizetype painted = 0, differing = 0;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                painted += whole.pixel(x, y) != qRgb(255, 255, 255);
                differing += strips.pixel(x, y) != whole.pixel(x, y);
            }
        }
        QVERIFY2(painted > 1000, qPrintable(QString::number(painted)));
        QCOMPARE(differing, 0);
    }

    void lineMeshAcrossTheLine() {
        const chartmesh::LineMesh mesh = chartmesh::lineMesh({{0, 10}, {20, 10}, {40, 10}}, 2, 1);
        QCOMPARE(mesh.vertices.size(), 6);
        QCOMPARE(mesh.indices.size(), 12);
        // Across each point: the outer edges of the two fringes, half the width plus half a
        // pixel from the middle, each with that distance (the line's shader fades the coverage
        // out from half a pixel inside it).
        QList<float> ys, acrosses;
        for (qsizetype i = 2; i < 4; ++i) {
            QCOMPARE(mesh.vertices[i].x, 20.f);
            ys << mesh.vertices[i].y;
            acrosses << mesh.vertices[i].across;
        }
        QCOMPARE(ys, (QList<float>{11.5f, 8.5f}));
        QCOMPARE(acrosses, (QList<float>{1.5f, -1.5f}));
        QVERIFY(*std::max_element(mesh.indices.cbegin(), mesh.indices.cend()) < 6u);
        // A turn sharper than a miter allows ends the piece before square, starts the piece
        // after square and closes the outside between them: four vertices at that point.
        const chartmesh::LineMesh turn = chartmesh::lineMesh({{0, 10}, {20, 10}, {0, 12}}, 2, 1);
        QCOMPARE(turn.vertices.size(), 8);
        QCOMPARE(turn.indices.size(), 18);
        // Nothing to draw for fewer than two distinct points.
        QVERIFY(chartmesh::lineMesh({{5, 5}}, 2, 1).vertices.isEmpty());
        QVERIFY(chartmesh::lineMesh({{5, 5}, {5, 5}}, 2, 1).vertices.isEmpty());
    }

    void areaMeshFadesDownwards() {
        const chartmesh::Mesh mesh =
            chartmesh::areaMesh({{0, 20}, {10, 60}, {20, 20}}, 20, 100, 0.3, 0.02);
        QCOMPARE(mesh.vertices.size(), 6);
        QVERIFY(mesh.indices.isEmpty());        // a strip
        QCOMPARE(mesh.vertices[0].alpha, 0.3f); // the highest point
        QCOMPARE(mesh.vertices[1].y, 100.f);    // straight down to the bottom
        QCOMPARE(mesh.vertices[1].alpha, 0.02f);
        QCOMPARE(mesh.vertices[2].alpha, 0.16f); // halfway down
        // A curve that loops back does not step the strip back: no triangle is laid twice.
        const chartmesh::Mesh loop =
            chartmesh::areaMesh({{0, 50}, {30, 40}, {25, 45}, {40, 50}}, 40, 100, 0.3, 0.02);
        QList<float> xs;
        for (const chartmesh::Vertex &v : loop.vertices)
            xs << v.x;
        QCOMPARE(xs, (QList<float>{0, 0, 30, 30, 30, 30, 40, 40}));
    }

    void drawsTheLineAndPastNow() {
        ChartWindow shown;
        QQuickWindow &window = shown.window;
        // A flat line at half height reaching 5 % past "Now": to x = 20 + 1.05 * 200 = 230.
        shown.chart.setCard(cardWith({{0, 50}, {105, 50}}));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = window.grabWindow();
        QVERIFY(!image.isNull());
        QVERIFY2(isLine(image.pixelColor(120, 70)), qPrintable(image.pixelColor(120, 70).name()));
        QVERIFY(isLine(image.pixelColor(226, 70))); // past the plot area's right edge
        QCOMPARE(image.pixelColor(236, 70), QColor(Qt::white));
        // The fill: tinted below the line, nothing above it.
        const QColor below = image.pixelColor(120, 100);
        QVERIFY2(below != QColor(Qt::white) && below.green() > below.red(),
                 qPrintable(below.name()));
        QCOMPARE(image.pixelColor(120, 40), QColor(Qt::white));
    }

    // A new colour (the theme turned dark, say) reaches the drawn line, the points unchanged.
    void lineTakesANewColour() {
        ChartWindow shown;
        QQuickWindow &window = shown.window;
        UsageChart &chart = shown.chart;
        ChartCardInfo card = cardWith({{0, 50}, {100, 50}});
        chart.setCard(card);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(isLine(window.grabWindow().pixelColor(120, 70)));

        card.color = QColor(0x1E, 0x40, 0xC0);
        chart.setCard(card);
        QTRY_VERIFY2(window.grabWindow().pixelColor(120, 70).blue() > 150,
                     qPrintable(window.grabWindow().pixelColor(120, 70).name()));
    }

    // The full form draws the dashed grid under its line; the compact form draws none.
    void gridInTheFullFormOnly() {
        ChartWindow shown;
        QQuickWindow &window = shown.window;
        UsageChart &chart = shown.chart;
        chart.setGridColor(Qt::black);
        chart.setCard(cardWith({{0, 10}, {100, 10}}));
        chart.setCompact(false); // the plot: x 56..220, y 20..100
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(isLine(window.grabWindow().pixelColor(120, 92)));
        // Along the grid line at 75 % (y 40, between rows 39 and 40): dashes and gaps
        // alternate, one every 7 px.
        const auto dashes = [](const QImage &image, int y) {
            const auto inked = [&](int x) {
                return image.pixelColor(x, y - 1) != QColor(Qt::white) ||
                       image.pixelColor(x, y) != QColor(Qt::white);
            };
            int count = 0;
            for (int x = 56; x < 220; ++x)
                count += inked(x) && !inked(x + 1);
            return count;
        };
        QImage image = window.grabWindow();
        QVERIFY2(dashes(image, 40) >= 22 && dashes(image, 40) <= 24,
                 QByteArray::number(dashes(image, 40)));
        QCOMPARE(dashes(image, 30), 0);                        // between the lines
        QCOMPARE(image.pixelColor(40, 40), QColor(Qt::white)); // none in the label band

        chart.setCompact(true);
        QTRY_VERIFY(isLine(window.grabWindow().pixelColor(120, 110)));
        image = window.grabWindow();
        QCOMPARE(dashes(image, 40) + dashes(image, 60), 0);
    }

    // Where the full form's labels go, around a plot of 400 x 120 to the right of the left band.
    void labelsBesideAndUnderThePlot() {
        ChartAxes axes;
        axes.setSize(QSizeF(436 + 48, 140 + 48));
        axes.setInset(24);
        axes.setHours(24);
        QMap<QString, QVariantMap> byText;
        for (const QVariant &label : axes.labels())
            byText.insert(label.toMap().value("text").toString(), label.toMap());
        QCOMPARE(byText.keys(),
                 (QStringList{"0%", "100%", "12h ago", "24h ago", "25%", "50%", "75%", "Now"}));
        const auto box = [&](const QString &text) {
            const QVariantMap &m = byText[text];
            return QRectF(m["x"].toDouble(), m["y"].toDouble(), m["width"].toDouble(),
                          m["height"].toDouble());
        };
        // Right-aligned in the left band, 6 px short of the plot, level with their heights.
        QCOMPARE(box("50%"), QRectF(24, 24 + 60 - 8, 30, 16));
        QCOMPARE(box("100%"), QRectF(24, 24 - 8, 30, 16));
        QVERIFY(byText["50%"]["alignRight"].toBool());
        // Centred under their places in the bottom band.
        QCOMPARE(box("24h ago"), QRectF(24 + 36 - 40, 24 + 120, 80, 20));
        QCOMPARE(box("12h ago"), QRectF(24 + 236 - 40, 24 + 120, 80, 20));
        QCOMPARE(box("Now"), QRectF(24 + 436 - 40, 24 + 120, 80, 20));
        QVERIFY(!byText["Now"]["alignRight"].toBool());

        QSignalSpy changed(&axes, &ChartAxes::labelsChanged);
        axes.setHours(1);
        QCOMPARE(changed.size(), 1);
        QStringList bottom;
        for (const QVariant &label : axes.labels())
            if (!label.toMap().value("alignRight").toBool())
                bottom.append(label.toMap().value("text").toString());
        QCOMPARE(bottom, (QStringList{"1h ago", "0.5h ago", "Now"}));
        axes.setSize(QSizeF(300, 188));
        QCOMPARE(changed.size(), 2);
    }

    void changeMovesFromTheOldLine() {
        UsageChart chart;
        const QList<QPointF> before{{0, 10}, {100, 10}};
        const QList<QPointF> after{{0, 90}, {50, 20}, {100, 90}};
        chart.setCard(cardWith(before));
        QVERIFY(!chart.animating()); // the first line shows at once
        QCOMPARE(chart.shownLine(), before);

        chart.setCard(cardWith(after));
        QVERIFY(chart.animating());
        QCOMPARE(chart.shownLine(), (QList<QPointF>{{0, 10}, {50, 10}, {100, 10}}));
        QTRY_VERIFY_WITH_TIMEOUT(!chart.animating(), 2000);
        QCOMPARE(chart.shownLine(), after);

        // A window with fewer than two points shows no line and nothing to move from.
        chart.setCard(cardWith({{0, 5}}));
        QVERIFY(!chart.animating());
        chart.setCard(cardWith(before));
        QVERIFY(!chart.animating());
        QCOMPARE(chart.shownLine(), before);
    }

    void slideTooSmallToSeeIsNotDrawnAgain_data() {
        QTest::addColumn<double>("slide"); // in chart space; the plot is 200 px wide
        QTest::addColumn<QString>("currentText");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("a keystroke's slide") << 0.01 << "" << false;
        QTest::newRow("a keystroke's slide, new text") << 0.01 << "10%" << true;
        QTest::newRow("half a pixel") << 0.25 << "" << true;
        QTest::newRow("a pixel") << 0.5 << "" << true;
    }
    void slideTooSmallToSeeIsNotDrawnAgain() {
        QFETCH(double, slide);
        QFETCH(QString, currentText);
        QFETCH(bool, drawn);
        QQuickWindow window;
        window.resize(240, 140);
        CountingChart chart(window.contentItem());
        chart.setSize(QSizeF(240, 140));
        chart.setInset(20);
        chart.setCompact(true);
        chart.setCard(cardWith({{0, 50}, {50, 40}, {100, 50}}));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(chart.builds > 0);
        QVERIFY(nextFrame(window));
        const int before = chart.builds;
        // Slid a little further on several rebuilds: what is compared is the line on screen.
        for (int step = 1; step <= 3; ++step) {
            ChartCardInfo slid =
                cardWith({{-slide * step, 50}, {50 - slide * step, 40}, {100 - slide * step, 50}});
            slid.currentText = currentText;
            chart.setCard(slid);
            QVERIFY(nextFrame(window));
        }
        QTRY_VERIFY(!chart.animating());
        QVERIFY(nextFrame(window));
        QCOMPARE(chart.builds > before, drawn);
        QCOMPARE(chart.card().line.first().x(), -slide * 3);
    }

    void sameOrSlidLineDoesNotMove() {
        UsageChart chart;
        chart.setCard(cardWith({{0, 10}, {100, 10}}, 24));
        ChartCardInfo other = cardWith({{0, 10}, {100, 10}}, 6);
        other.currentText = "10%";
        chart.setCard(other);
        QVERIFY(!chart.animating());
        // The window sliding with the clock by a hair (a keystroke's rebuild) is shown at once.
        chart.setCard(cardWith({{-0.001, 10}, {99.999, 10}}, 6));
        QVERIFY(!chart.animating());
        QCOMPARE(chart.shownLine(), (QList<QPointF>{{-0.001, 10}, {99.999, 10}}));
    }
};

QTEST_MAIN(UsageChartTest)
#include "tst_usagechart.moc"
