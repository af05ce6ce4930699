#pragma once

#include "chartgeometry.h"

#include <QList>
#include <QPointF>
#include <QRectF>

// Triangles for the scene graph: the chart's line and the fill under it, built on the CPU from
// the curve in screen coordinates and drawn by the GPU, so that a day of points costs a fraction
// of a frame and nothing is cut at the item's edges.
namespace chartmesh {

// The fill's gradient: this opaque at the highest point, fading to this at the bottom.
inline constexpr double fillTopAlpha = 0.3;
inline constexpr double fillBottomAlpha = 0.02;
// The line's width, whichever scene graph draws it.
inline constexpr double lineWidth = 2;

// The curve as a polyline: each Bézier segment is cut into pieces of about `step` pixels along
// its control polygon (at least one, at most 32), so a dense day of points stays one vertex per
// point while long swings stay smooth.
QList<QPointF> flatten(const chartgeometry::Curve &curve, double step = 3.0);

// What a raster can show of a polyline: in each run of points that falls in one column `column`
// wide, only the first and the last point and the highest and the lowest between them, in
// their order. A day of points flattened across a few hundred pixels keeps every column's reach
// in a few points per column instead of dozens.
QList<QPointF> thin(const QList<QPointF> &polyline, double column);

// A chart-space line laid out in `plot`: the flattened curve thinned to columns of half a device
// `pixel` (nothing moves sideways by more than that), the highest point's y (where the fill's
// gradient starts) and the bottom the fill reaches down to. Empty under two points.
struct Outline {
    QList<QPointF> polyline;
    double top = 0;
    double bottom = 0;
};
Outline outline(const QList<QPointF> &chartLine, const QRectF &plot, double pixel);

struct Vertex {
    float x;
    float y;
    float alpha; // coverage, 0..1; the colour comes from the caller
};

struct Mesh {
    QList<Vertex> vertices;
    QList<quint32> indices; // triangles; empty for a triangle strip
};

// A vertex of the line: where it is, and its signed distance across the line from the middle
// (one side positive, the other negative). The line's shader draws full coverage up to half the
// width less half the fringe from the middle and fades it out to half the width plus half the
// fringe, where the vertices lie.
struct LineVertex {
    float x;
    float y;
    float across;
};

struct LineMesh {
    QList<LineVertex> vertices;
    QList<quint32> indices; // triangles
};

// A line `width` wide along the polyline, with an outer fringe `feather` wide that fades to
// nothing (the antialiasing): two vertices across the line at each point (four at a bevel), on
// the outer edges of its two fringes. Joins follow the bisector; one whose miter would reach
// past four half widths is bevelled instead.
LineMesh lineMesh(const QList<QPointF> &polyline, double width, double feather);

// The full form's dashed grid across `plot` (chartgeometry::gridDashes), each dash a line mesh
// of the grid's width with a fringe `feather` wide.
LineMesh gridMesh(const QRectF &plot, double feather);

// The fill between the polyline and `bottom`, as a triangle strip of vertical edges. Its alpha
// runs linearly from `topAlpha` at `top` down to `bottomAlpha` at `bottom` (held beyond them).
// The strip never steps back in x, so a loop of the curve is not filled twice.
Mesh areaMesh(const QList<QPointF> &polyline, double top, double bottom, double topAlpha,
              double bottomAlpha);

} // namespace chartmesh
