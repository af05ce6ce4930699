/*
 * Carries samples from time and per cent to shapes on screen, in two steps. chartPoints() puts
 * them in chart space, which does not depend on the item's size; toScreen() then maps that onto
 * the rectangle from plotArea(). curve() smooths the screen points, and the path functions turn
 * its segments into a line or a fill. Labels and grid use the same mapping, so they stay level
 * with the line.
 */
#include "chartgeometry.h"

#include "numberformat.h"

#include <QCoreApplication>

#include <algorithm>
#include <cmath>

namespace chartgeometry {

QRectF plotArea(QSizeF size, bool compact) {
    if (compact)
        return QRectF(QPointF(0, 0), size);
    // A size of 300 by 150 gives a plot 264 by 130 starting at x = 36. One smaller than the bands
    // gives 0, not a negative width or height.
    return QRectF(leftBand, 0, std::max(0.0, size.width() - leftBand),
                  std::max(0.0, size.height() - bottomBand));
}

QRectF plotArea(QSizeF size, double inset, bool compact) {
    // With an inset of 8, an item of 200 by 100 has a chart area of 184 by 84, and in the full
    // form a plot of 148 by 64 at (44, 8).
    const QRectF area(inset, inset, size.width() - 2 * inset, size.height() - 2 * inset);
    if (area.width() <= 0 || area.height() <= 0)
        return {};
    return plotArea(area.size(), compact).translated(area.topLeft());
}

QList<QPointF> chartPoints(const QList<chartcards::Point> &points, chartcards::Instant since,
                           chartcards::Instant builtAt) {
    using std::chrono::duration_cast;
    using std::chrono::milliseconds;
    // duration_cast truncates towards zero.
    const qint64 span = duration_cast<milliseconds>(builtAt - since).count();
    QList<QPointF> result;
    result.reserve(points.size());
    for (const chartcards::Point &point : points) {
        const qint64 offset = duration_cast<milliseconds>(point.time - since).count();
        // In a 24-hour window a sample 6 hours after its start lands at 25. A window of no length
        // puts every point at the right edge instead of dividing by zero.
        const double x = span > 0 ? double(offset) / double(span) * 100.0 : 100.0;
        result.append({x, std::clamp(point.value, 0.0, 100.0)});
    }
    return result;
}

QList<QPointF> toScreen(const QList<QPointF> &chartPoints, const QRectF &plot) {
    QList<QPointF> result;
    result.reserve(chartPoints.size());
    for (const QPointF &p : chartPoints)
        result.append({plot.left() + p.x() / 100.0 * plot.width(),
                       plot.bottom() - p.y() / 100.0 * plot.height()});
    return result;
}

Curve curve(const QList<QPointF> &p) {
    Curve result;
    if (p.isEmpty())
        return result;
    const qsizetype n = p.size();
    // For points at x = 0, 10 and 20 on a level line, d(1) is 1.5, which puts the control points
    // around the middle point at 8.5 and 11.5.
    const auto d = [&](qsizetype i) -> QPointF {
        if (i == 0)
            return {0, 0};
        const QPointF next = i + 1 < n ? p[i + 1] : p[i];
        return 0.15 * (next - p[i - 1]) / 2.0;
    };
    result.start = p[0];
    result.segments.reserve(n - 1);
    QPointF previousD = d(0);
    for (qsizetype i = 1; i < n; ++i) {
        const QPointF di = d(i);
        result.segments.append({p[i - 1] + previousD, p[i] - di, p[i]});
        // The same offset serves both sides of a point, so the line passes through it without a
        // kink.
        previousD = di;
    }
    return result;
}

QPainterPath linePath(const Curve &curve) {
    QPainterPath path(curve.start);
    for (const Segment &s : curve.segments)
        path.cubicTo(s.control1, s.control2, s.end);
    return path;
}

QPainterPath areaPath(const Curve &curve, double bottom) {
    QPainterPath path(QPointF(curve.start.x(), bottom));
    path.lineTo(curve.start);
    for (const Segment &s : curve.segments)
        path.cubicTo(s.control1, s.control2, s.end);
    // A curve of a single point has no segments; its start then stands in for the end, and the
    // shape has no area.
    const QPointF last = curve.segments.isEmpty() ? curve.start : curve.segments.last().end;
    path.lineTo(last.x(), bottom);
    path.closeSubpath();
    return path;
}

// An empty list gives infinity, so a caller that needs a real height has to pass at least one
// point.
double highestY(const QList<QPointF> &screenPoints) {
    double top = std::numeric_limits<double>::infinity();
    for (const QPointF &p : screenPoints)
        top = std::min(top, p.y());
    return top;
}

QList<AxisLabel> leftLabels() {
    QList<AxisLabel> labels;
    for (int at = 0; at <= 100; at += 25)
        labels.append({double(at), QString::number(at) + QLatin1Char('%')});
    return labels;
}

QList<AxisLabel> bottomLabels(int hours) {
    // Half of one hour needs its decimal, 0.5, while 6 and 24 halve to whole numbers. Another odd
    // count would be rounded: 3 hours has its middle at 1.5.
    const QString middle =
        hours == 1 ? numberformat::oneDecimal(hours / 2.0) : numberformat::rounded(hours / 2.0);
    //: A label under a chart: so many hours before now ("24h ago", "0.5h ago").
    const QString ago = QCoreApplication::translate("ChartGeometry", "%1h ago");
    return {{0, ago.arg(QString::number(hours))},
            {50, ago.arg(middle)},
            {100, QCoreApplication::translate("ChartGeometry", "Now")}};
}

// Boxes are centred on their positions, so they reach past the plot: the 0% and 100% labels by 8
// below and above, the outer bottom labels by 40 to the left and right. With a small inset they
// also reach past the item.
QList<LabelBox> labelBoxes(const QRectF &plot, int hours) {
    constexpr double halfHeight = 8; // half the height of a left label's box
    constexpr double halfWidth = 40; // half the width of a bottom label's box
    constexpr double gap = 6;        // between the left labels and the plot
    QList<LabelBox> boxes;
    for (const AxisLabel &label : leftLabels()) {
        const double y = plot.bottom() - label.position / 100.0 * plot.height();
        boxes.append(
            {label.text,
             QRectF(plot.left() - leftBand, y - halfHeight, leftBand - gap, 2 * halfHeight), true});
    }
    for (const AxisLabel &label : bottomLabels(hours)) {
        const double x = plot.left() + label.position / 100.0 * plot.width();
        boxes.append(
            {label.text, QRectF(x - halfWidth, plot.bottom(), 2 * halfWidth, bottomBand), false});
    }
    return boxes;
}

QList<QLineF> gridDashes(const QRectF &plot) {
    QList<QLineF> dashes;
    if (plot.width() <= 0 || plot.height() <= 0)
        return dashes;
    for (const double at : gridLines) {
        const double y = plot.bottom() - at / 100.0 * plot.height();
        // The last dash is cut at the right edge: a plot 8 wide gets dashes from 0 to 3 and from 7
        // to 8.
        for (double x = plot.left(); x < plot.right(); x += gridDash + gridGap)
            dashes.append(QLineF(x, y, std::min(x + gridDash, plot.right()), y));
    }
    return dashes;
}

namespace {

// Spreads `count` positions evenly over the list's indices and interpolates between neighbours: 3
// points taken to 5 are read at 0, 0.5, 1, 1.5 and 2. A single point is simply repeated.
QList<QPointF> resampled(const QList<QPointF> &points, qsizetype count) {
    if (points.size() == count || points.isEmpty())
        return points;
    QList<QPointF> result;
    result.reserve(count);
    const double last = double(points.size() - 1);
    for (qsizetype i = 0; i < count; ++i) {
        const double at = count > 1 ? double(i) * last / double(count - 1) : 0.0;
        const qsizetype below = qsizetype(std::floor(at));
        // The final position falls exactly on the last point, which has no successor to read.
        const qsizetype above = std::min(below + 1, points.size() - 1);
        const double f = at - double(below);
        result.append(points[below] + (points[above] - points[below]) * f);
    }
    return result;
}

} // namespace

QList<QPointF> blend(const QList<QPointF> &from, const QList<QPointF> &to, double t) {
    // At t = 1 the result is `to` itself with its own number of points, so a finished blend leaves
    // no resampled points behind.
    if (from.isEmpty() || to.isEmpty() || t >= 1.0)
        return to;
    const qsizetype count = std::max(from.size(), to.size());
    const QList<QPointF> a = resampled(from, count);
    const QList<QPointF> b = resampled(to, count);
    QList<QPointF> result;
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        result.append(a[i] + (b[i] - a[i]) * t);
    return result;
}

} // namespace chartgeometry
