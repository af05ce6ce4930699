#pragma once

#include "chartmesh.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSGRenderNode>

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
