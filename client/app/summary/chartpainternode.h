#pragma once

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

    // `polyline` is the flattened curve in item coordinates; `top` the highest point's y.
    void setChart(QList<QPointF> polyline, double top, double bottom, QColor color, QRectF bounds);

    void render(const RenderState *state) override;
    StateFlags changedStates() const override { return {}; }
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return bounds_; }

private:
    QQuickWindow *window_;
    QList<QPointF> polyline_;
    double top_ = 0;
    double bottom_ = 0;
    QColor color_;
    QRectF bounds_;
};
