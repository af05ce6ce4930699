#pragma once

#include "chartcards.h"

#include <QLineF>
#include <QList>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>

// Where a usage chart draws: pure functions from the points and the size of the chart area to
// screen coordinates, so that the drawing can be checked without a window.
namespace chartgeometry {

// Bands that hold the axis labels in the full form.
inline constexpr double leftBand = 36;
inline constexpr double bottomBand = 20;

// The plot area inside a chart area of `size`: the whole area in the compact form, less the
// label bands in the full form.
QRectF plotArea(QSizeF size, bool compact);
// The same for an item of `size` whose chart area leaves `inset` free on every side, in the
// item's coordinates; empty when no chart area is left.
QRectF plotArea(QSizeF size, double inset, bool compact);

// Points in chart space, both axes 0..100: x is the share of the window from `since` to
// `builtAt` in whole milliseconds (a point after `builtAt` lies beyond 100), y the value
// clamped to 0..100.
QList<QPointF> chartPoints(const QList<chartcards::Point> &points, chartcards::Instant since,
                           chartcards::Instant builtAt);

// Chart space to screen coordinates in `plot` (y grows downwards).
QList<QPointF> toScreen(const QList<QPointF> &chartPoints, const QRectF &plot);

// A smooth line through screen points: segment i runs from P(i-1) to P(i) with control points
// P(i-1) + D(i-1) and P(i) - D(i), where D(i) = 0.15 * (P(i+1) - P(i-1)) / 2, D(0) = 0 and the
// last point stands in for its own successor.
struct Segment {
    QPointF control1;
    QPointF control2;
    QPointF end;
};
struct Curve {
    QPointF start;
    QList<Segment> segments;
};
Curve curve(const QList<QPointF> &screenPoints);

QPainterPath linePath(const Curve &curve);
// The line closed down to `bottom` by vertical edges under its first and last point.
QPainterPath areaPath(const Curve &curve, double bottom);
// The smallest y (highest on screen) among the points; where the fill's gradient starts.
double highestY(const QList<QPointF> &screenPoints);

// The dashed grid lines, in chart-space y: this wide, dashes this long with gaps this long
// between them, from the plot's left edge.
inline constexpr double gridLines[] = {25, 50, 75};
inline constexpr double gridWidth = 0.6;
inline constexpr double gridDash = 3;
inline constexpr double gridGap = 4;

struct AxisLabel {
    double position; // chart space, 0..100
    QString text;
};
// "0%", "25%", ... "100%" at their heights.
QList<AxisLabel> leftLabels();
// "24h ago", "12h ago", "Now"; for one hour "1h ago", "0.5h ago", "Now".
QList<AxisLabel> bottomLabels(int hours);

// Where the labels of the full form around `plot` are written: the left ones right-aligned in
// the left band, level with their heights; the bottom ones centred under their places, in the
// bottom band. Both centred vertically in their boxes.
struct LabelBox {
    QString text;
    QRectF box;
    bool alignRight = false; // else centred
};
QList<LabelBox> labelBoxes(const QRectF &plot, int hours);

// The grid's dashes across `plot`, each from its left end to its right end.
QList<QLineF> gridDashes(const QRectF &plot);

// The line `t` (0..1) of the way from `from` to `to`. Lists of different lengths are both
// resampled to the longer length by proportional index first, so the first points meet, the
// last points meet, and everything between slides along; an empty `from` gives `to`.
QList<QPointF> blend(const QList<QPointF> &from, const QList<QPointF> &to, double t);

} // namespace chartgeometry
