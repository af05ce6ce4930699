#include "chartpainternode.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTransform>

#include <algorithm>
#include <cmath>

void ChartPainterNode::setChart(chartmesh::Outline shape, QColor color, QRectF bounds) {
    shape_ = std::move(shape);
    color_ = color;
    bounds_ = bounds;
    markDirty(DirtyMaterial);
}

void ChartPainterNode::setGrid(QRectF plot, QColor color) {
    gridPlot_ = plot;
    gridColor_ = color;
    markDirty(DirtyMaterial);
}

void ChartPainterNode::render(const RenderState *state) {
    const QList<QPointF> &polyline = shape_.polyline;
    if (polyline.size() < 2 && gridPlot_.isEmpty())
        return;
    QSGRendererInterface *renderer = window_->rendererInterface();
    auto *painter = static_cast<QPainter *>(
        renderer->getResource(window_, QSGRendererInterface::PainterResource));
    if (!painter)
        return;
    if (const QRegion *clip = state->clipRegion(); clip && !clip->isEmpty())
        painter->setClipRegion(*clip, Qt::ReplaceClip);
    painter->setTransform(matrix()->toTransform());
    painter->setOpacity(inheritedOpacity());
    painter->setRenderHint(QPainter::Antialiasing);

    if (!gridPlot_.isEmpty()) {
        // Dash by dash, as the OpenGL mesh draws them: a pen's dash pattern is counted in
        // whole pixels for a pen thinner than one.
        QPen grid(gridColor_, chartgeometry::gridWidth);
        grid.setCapStyle(Qt::FlatCap);
        painter->setPen(grid);
        painter->drawLines(chartgeometry::gridDashes(gridPlot_));
    }
    if (polyline.size() < 2)
        return;

    paintChart(*painter, shape_, color_);
}

namespace {

// How far the line's paint reaches past a point: a miter of up to two widths, then the edge's
// one-pixel fade.
constexpr double miterLimit = 2;
constexpr double reach = chartmesh::lineWidth * miterLimit + 1;

} // namespace

void ChartPainterNode::paintChart(QPainter &painter, const chartmesh::Outline &shape, QColor color,
                                  double stripWidth) {
    const QList<QPointF> &polyline = shape.polyline;
    if (polyline.size() < 2)
        return;
    QColor high = color;
    high.setAlphaF(float(chartmesh::fillTopAlpha));
    QColor low = color;
    low.setAlphaF(float(chartmesh::fillBottomAlpha));
    QLinearGradient gradient(QPointF(0, shape.top), QPointF(0, shape.bottom));
    gradient.setColorAt(0, high);
    gradient.setColorAt(1, low);

    // Joined as the OpenGL mesh joins it: mitred up to four half widths (a limit of two widths),
    // bevelled beyond; Qt::MiterJoin would cut the long miters off at the limit instead. Round
    // joins would make the stroke's outline several times larger, and the raster engine keeps
    // buffers of the largest outline it has filled.
    QPen line(color, chartmesh::lineWidth);
    line.setJoinStyle(Qt::SvgMiterJoin);
    line.setMiterLimit(miterLimit);

    // The reach is in device pixels; the item may be drawn scaled down.
    const QTransform &toDevice = painter.combinedTransform();
    const double scale = std::min(std::abs(toDevice.m11()), std::abs(toDevice.m22()));
    const double margin = reach / std::clamp(scale, 1e-3, 1.0);
    const auto [leftmost, rightmost] =
        std::minmax_element(polyline.cbegin(), polyline.cend(),
                            [](const QPointF &a, const QPointF &b) { return a.x() < b.x(); });
    const auto [highest, lowest] =
        std::minmax_element(polyline.cbegin(), polyline.cend(),
                            [](const QPointF &a, const QPointF &b) { return a.y() < b.y(); });
    // Whatever the strips paint lies in these bounds; the raster engine takes clips only
    // within its coordinate range.
    const double top = highest->y() - margin;
    const double bottom = std::max(lowest->y(), shape.bottom) + margin;
    const double end = rightmost->x() + margin;
    for (double from = std::floor(leftmost->x() - margin); from < end; from += stripWidth) {
        const double to = std::min(from + stripWidth, end);
        // The pieces that come within reach of the strip, from the first to the last. Where
        // they begin and end lies beyond the reach (the pieces next to them do not come within
        // it) or ends the line, so the caps and the joins missing there stay out of the strip.
        qsizetype first = -1, last = -1;
        for (qsizetype i = 0; i + 1 < polyline.size(); ++i) {
            const double a = polyline[i].x();
            const double b = polyline[i + 1].x();
            if (std::max(a, b) >= from - margin && std::min(a, b) <= to + margin) {
                first = first < 0 ? i : first;
                last = i + 1;
            }
        }
        if (first < 0)
            continue;

        QPolygonF area;
        area.reserve(last - first + 3);
        area.append(QPointF(polyline[first].x(), shape.bottom));
        area.append(polyline.mid(first, last - first + 1));
        area.append(QPointF(polyline[last].x(), shape.bottom));

        painter.save();
        painter.setClipRect(QRectF(from, top, to - from, bottom - top), Qt::IntersectClip);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
        painter.drawPolygon(area);
        painter.setPen(line);
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(polyline.constData() + first, int(last - first + 1));
        painter.restore();
    }
}
