#include "chartpainternode.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QQuickWindow>
#include <QSGRendererInterface>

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

    QColor high = color_;
    high.setAlphaF(float(chartmesh::fillTopAlpha));
    QColor low = color_;
    low.setAlphaF(float(chartmesh::fillBottomAlpha));
    QLinearGradient gradient(QPointF(0, shape_.top), QPointF(0, shape_.bottom));
    gradient.setColorAt(0, high);
    gradient.setColorAt(1, low);
    QPolygonF area(polyline);
    area.prepend(QPointF(polyline.first().x(), shape_.bottom));
    area.append(QPointF(polyline.last().x(), shape_.bottom));
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawPolygon(area);

    // Joined as the OpenGL mesh joins it: mitred up to four half widths (a limit of two widths),
    // bevelled beyond; Qt::MiterJoin would cut the long miters off at the limit instead. Round
    // joins would make the stroke's outline several times larger, and the raster engine keeps
    // buffers of the largest outline it has filled.
    QPen line(color_, 2);
    line.setJoinStyle(Qt::SvgMiterJoin);
    line.setMiterLimit(2);
    painter->setPen(line);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(QPolygonF(polyline));
}
