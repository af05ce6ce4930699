#pragma once

#include "chartmesh.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSGRenderNode>

class QPainter;
class QQuickWindow;

// The usage chart for the software scene graph (no GPU, as on the offscreen platform): the same
// polyline and fill, painted with QPainter.
class ChartPainterNode : public QSGRenderNode {
public:
    explicit ChartPainterNode(QQuickWindow *window) : window_(window) {}

    // `shape` is in item coordinates; `bounds` is where the node may paint.
    void setChart(chartmesh::Outline shape, QColor color, QRectF bounds);
    // The dashed grid across `plot`, under the fill; none for an empty `plot`.
    void setGrid(QRectF plot, QColor color);

    // The fill and the line of `shape` in `color`. The raster engine's time for a path grows
    // faster than its length when the path folds over itself many times, as a noisy day does
    // across a few hundred pixels; so they are painted in vertical strips `stripWidth` wide,
    // each with only the points that reach into it, clipped to it. Every pixel comes out as
    // from one path.
    static void paintChart(QPainter &painter, const chartmesh::Outline &shape, QColor color,
                           double stripWidth = 16);

    void render(const RenderState *state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return bounds_; }

private:
    QQuickWindow *window_;
    chartmesh::Outline shape_;
    QColor color_;
    QRectF bounds_;
    QRectF gridPlot_;
    QColor gridColor_;
};
