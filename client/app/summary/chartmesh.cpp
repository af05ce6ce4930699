#include "chartmesh.h"

#include <algorithm>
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
        const double reach =
            length(s.control1 - from) + length(s.control2 - s.control1) + length(s.end - s.control2);
        const int pieces = std::clamp(int(std::ceil(reach / step)), 1, 32);
        for (int k = 1; k < pieces; ++k)
            points.append(cubicAt(from, s.control1, s.control2, s.end, double(k) / pieces));
        points.append(s.end);
        from = s.end;
    }
    return points;
}

Outline outline(const QList<QPointF> &chartLine, const QRectF &plot) {
    if (chartLine.size() < 2 || plot.isEmpty())
        return {};
    const QList<QPointF> points = chartgeometry::toScreen(chartLine, plot);
    return {flatten(chartgeometry::curve(points)), chartgeometry::highestY(points), plot.bottom()};
}

Mesh lineMesh(const QList<QPointF> &p, double width, double feather) {
    Mesh mesh;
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

    const double core = std::max(0.0, width / 2 - feather / 2);
    const double edge = width / 2 + feather / 2;
    mesh.vertices.reserve(4 * n);
    for (qsizetype i = 0; i < n; ++i) {
        const QPointF before = normals[std::max<qsizetype>(i - 1, 0)];
        const QPointF after = normals[std::min(i, n - 2)];
        QPointF bisector = unit(before + after);
        if (bisector.isNull()) // a full turn back
            bisector = after;
        const double cosine = QPointF::dotProduct(bisector, after);
        const double miter = cosine > 0.25 ? 1 / cosine : 4.0;
        const QPointF inner = bisector * core * miter;
        const QPointF outer = bisector * edge * miter;
        const auto vertex = [](QPointF at, float alpha) {
            return Vertex{float(at.x()), float(at.y()), alpha};
        };
        mesh.vertices.append(vertex(p[i] + outer, 0));
        mesh.vertices.append(vertex(p[i] + inner, 1));
        mesh.vertices.append(vertex(p[i] - inner, 1));
        mesh.vertices.append(vertex(p[i] - outer, 0));
    }
    // Two triangles for each of the three bands (fringe, core, fringe) between two points.
    mesh.indices.resize(18 * (n - 1));
    quint32 *index = mesh.indices.data();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        for (quint32 k = 0; k < 3; ++k) {
            const quint32 a = quint32(4 * i) + k;
            const quint32 b = a + 1;
            const quint32 c = a + 4;
            const quint32 d = c + 1;
            for (const quint32 corner : {a, b, c, b, d, c})
                *index++ = corner;
        }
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
