// The chart item paints the line, its fill, the grid and labels where the geometry says, past
// its plot area where a point lies ahead of the clock, and moves between data sets.
#include "usagechart.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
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

QImage paintedImage(UsageChart &chart) {
    QImage image(chart.size().toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    chart.paint(&painter);
    return image;
}

bool isLine(QRgb pixel) {
    const QColor c = QColor::fromRgba(pixel);
    return c.alpha() > 200 && qAbs(c.green() - green.green()) < 40 && c.red() < 120;
}

} // namespace

class UsageChartTest : public QObject {
    Q_OBJECT

private slots:
    void compactLineAndFill() {
        UsageChart chart;
        chart.setSize(QSizeF(200, 100));
        chart.setCompact(true);
        chart.setCard(cardWith({{0, 50}, {100, 50}}));
        const QImage image = paintedImage(chart);
        // The flat line at half height, its fill below, nothing above.
        QVERIFY(isLine(image.pixel(100, 50)));
        const int fillAlpha = qAlpha(image.pixel(100, 75));
        QVERIFY2(fillAlpha > 2 && fillAlpha < 80, QByteArray::number(fillAlpha));
        // The gradient fades from the line's height down to the bottom.
        QVERIFY(qAlpha(image.pixel(100, 55)) > qAlpha(image.pixel(100, 97)));
        QCOMPARE(qAlpha(image.pixel(100, 20)), 0);
    }

    void pointAheadOfTheClockIsNotCut() {
        UsageChart chart;
        chart.setSize(QSizeF(160, 100));
        chart.setInset(30); // plot area: x 30..130
        chart.setCompact(true);
        chart.setCard(cardWith({{0, 50}, {120, 50}}));
        const QImage image = paintedImage(chart);
        QVERIFY(isLine(image.pixel(145, 50))); // x = 120 % lies at 30 + 1.2 * 100 = 150
        QCOMPARE(qAlpha(image.pixel(155, 50)), 0);
    }

    void fullFormHasGridAndLabels() {
        UsageChart chart;
        chart.setSize(QSizeF(436, 140));
        chart.setGridColor(Qt::black);
        chart.setLabelColor(Qt::black);
        chart.setCard(cardWith({}));
        const QImage image = paintedImage(chart);
        // Dashed grid at 75 % of the 120 high plot: y = 30; dashes and gaps alternate.
        int dashed = 0;
        for (int x = 40; x < 430; ++x)
            dashed += qAlpha(image.pixel(x, 30)) > 0 && qAlpha(image.pixel(x + 1, 30)) == 0;
        QVERIFY2(dashed > 30, QByteArray::number(dashed));
        // Labels sit in the left band and the bottom band; nothing is drawn in the plot
        // without a line except the grid.
        const auto inked = [&](const QRect &area) {
            for (int y = area.top(); y <= area.bottom(); ++y)
                for (int x = area.left(); x <= area.right(); ++x)
                    if (qAlpha(image.pixel(x, y)) > 0)
                        return true;
            return false;
        };
        QVERIFY(inked(QRect(0, 52, 34, 16)));     // "50%"
        QVERIFY(inked(QRect(200, 122, 72, 16)));  // "12h ago" under the middle
        QVERIFY(!inked(QRect(40, 65, 380, 20))); // between grid lines
    }

    void compactFormHasNoGrid() {
        UsageChart chart;
        chart.setSize(QSizeF(436, 140));
        chart.setCompact(true);
        chart.setGridColor(Qt::black);
        chart.setLabelColor(Qt::black);
        chart.setCard(cardWith({}));
        const QImage image = paintedImage(chart);
        QCOMPARE(image, [&] {
            QImage empty(image.size(), image.format());
            empty.fill(Qt::transparent);
            return empty;
        }());
    }

    void changeMovesFromTheOldLine() {
        UsageChart chart;
        QSignalSpy animating(&chart, &UsageChart::animatingChanged);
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

    void sameLineDoesNotRestart() {
        UsageChart chart;
        chart.setCard(cardWith({{0, 10}, {100, 10}}, 24));
        ChartCardInfo other = cardWith({{0, 10}, {100, 10}}, 6);
        other.currentText = "10%";
        chart.setCard(other);
        QVERIFY(!chart.animating());
    }
};

QTEST_MAIN(UsageChartTest)
#include "tst_usagechart.moc"
