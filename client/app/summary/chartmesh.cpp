#include "chartmesh.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace chartmesh {

namespace {

double length(QPointF v) {
    return std::sqrt(v.x() * v.x() + v.y() * v.y());
}

QPointF unit(QPointF v) {
    const double l = length(v);
    return l > 0 ? v / l : QPointF();
}

QPointF cubicAt(QPointF p0, QPointF c1, QPointF c2, QPointF p3, double t) {
    const double u = 1 - t;
    return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p3;
}

} // namespace

QList<QPointF> flatten(const chartgeometry::Curve &curve, double step) {
    QList<QPointF> points;
    points.reserve(curve.segments.size() + 1);
    points.append(curve.start);
    QPointF from = curve.start;
    for (const chartgeometry::Segment &s : curve.segments) {
        const double reach = length(s.control1 - from) + length(s.control2 - s.control1) +
                             length(s.end - s.control2);
        const int pieces = std::clamp(int(std::ceil(reach / step)), 1, 32);
        for (int k = 1; k < pieces; ++k)
            points.append(cubicAt(from, s.control1, s.control2, s.end, double(k) / pieces));
        points.append(s.end);
        from = s.end;
    }
    return points;
}

QList<QPointF> thin(const QList<QPointF> &polyline, double column) {
    const qsizetype n = polyline.size();
    if (!(column > 0))
        return polyline;
    QList<QPointF> kept;
    kept.reserve(n);
    const auto columnOf = [column](QPointF p) { return std::floor(p.x() / column); };
    for (qsizetype first = 0; first < n;) {
        const double at = columnOf(polyline[first]);
        qsizetype last = first, high = first, low = first;
        while (last + 1 < n && columnOf(polyline[last + 1]) == at) {
            ++last;
            if (polyline[last].y() < polyline[high].y())
                high = last;
            if (polyline[last].y() > polyline[low].y())
                low = last;
        }
        std::array<qsizetype, 4> keep{first, high, low, last};
        std::sort(keep.begin(), keep.end());
        for (qsizetype i = 0; i < 4; ++i)
            if (i == 0 || keep[i] != keep[i - 1])
                kept.append(polyline[keep[i]]);
        first = last + 1;
    }
    return kept;
}

Outline outline(const QList<QPointF> &chartLine, const QRectF &plot, double pixel) {
    if (chartLine.size() < 2 || plot.isEmpty())
        return {};
    const QList<QPointF> points = chartgeometry::toScreen(chartLine, plot);
    return {thin(flatten(chartgeometry::curve(points)), pixel / 2), chartgeometry::highestY(points),
            plot.bottom()};
}

LineMesh lineMesh(const QList<QPointF> &p, double width, double feather) {
    LineMesh mesh;
    const qsizetype n = p.size();
    if (n < 2)
        return mesh;
    // Unit normals of the pieces; a piece of no length takes its neighbour's.
    QList<QPointF> normals(n - 1);
    qsizetype first = -1; // the first piece with a length
    for (qsizetype i = 0; i + 1 < n; ++i) {
        const QPointF d = unit(p[i + 1] - p[i]);
        if (!d.isNull()) {
            normals[i] = QPointF(-d.y(), d.x());
            if (first < 0)
                first = i;
        } else {
            normals[i] = i > 0 ? normals[i - 1] : QPointF();
        }
    }
    if (first < 0)
        return mesh; // every point in one place: nothing to draw
    for (qsizetype i = 0; i < first; ++i)
        normals[i] = normals[first];

    const double edge = width / 2 + feather / 2;
    mesh.vertices.reserve(2 * n);
    mesh.indices.reserve(6 * (n - 1));
    // The two vertices across the line at `at`, `offset` apart per unit of distance across:
    // the outer edges of the two fringes. Gives the first one's index.
    const auto across = [&](QPointF at, QPointF offset) {
        const auto first = quint32(mesh.vertices.size());
        for (const double reach : {edge, -edge}) {
            const QPointF v = at + offset * reach;
            mesh.vertices.append(LineVertex{float(v.x()), float(v.y()), float(reach)});
        }
        return first;
    };
    // Two triangles between two crossings.
    const auto join = [&](quint32 from, quint32 to) {
        mesh.indices.append({from, from + 1, to, from + 1, to + 1, to});
    };
    quint32 open = 0; // the crossing the piece ahead starts from
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF before = normals[std::max<qsizetype>(i - 1, 0)];
        const QPointF after = normals[std::min(i, n - 2)];
        const QPointF bisector = unit(before + after);
        const double cosine = QPointF::dotProduct(bisector, after);
        if (cosine > 0.25) { // a miter up to four half widths long
            const quint32 at = across(p[i], bisector / cosine);
            if (i > 0)
                join(open, at);
            open = at;
        } else { // sharper (a dense day turns back often): the piece before ends square, the
                 // piece after starts square, and a bevel between them closes the outside
            const quint32 end = across(p[i], before);
            const quint32 start = across(p[i], after);
            join(open, end);
            join(end, start);
            open = start;
        }
    }
    return mesh;
}

LineMesh gridMesh(const QRectF &plot, double feather) {
    LineMesh mesh;
    for (const QLineF &dash : chartgeometry::gridDashes(plot)) {
        const LineMesh piece = lineMesh({dash.p1(), dash.p2()}, chartgeometry::gridWidth, feather);
        const auto offset = quint32(mesh.vertices.size());
        mesh.vertices.append(piece.vertices);
        for (const quint32 index : piece.indices)
            mesh.indices.append(offset + index);
    }
    return mesh;
}

Mesh areaMesh(const QList<QPointF> &polyline, double top, double bottom, double topAlpha,
              double bottomAlpha) {
    Mesh mesh;
    if (polyline.size() < 2)
        return mesh;
    const double span = bottom - top;
    const auto alphaAt = [&](double y) {
        const double t = span > 0 ? std::clamp((y - top) / span, 0.0, 1.0) : 1.0;
        return float(topAlpha + (bottomAlpha - topAlpha) * t);
    };
    mesh.vertices.reserve(2 * polyline.size());
    // Where the curve loops back (its control points reach behind the previous point, as after
    // a long gap), the strip holds its x so that no part of the fill is laid down twice.
    double x = polyline.first().x();
    for (const QPointF &p : polyline) {
        x = std::max(x, p.x());
        mesh.vertices.append({float(x), float(p.y()), alphaAt(p.y())});
        mesh.vertices.append({float(x), float(bottom), float(bottomAlpha)});
    }
    return mesh;
}

} // namespace chartmesh
