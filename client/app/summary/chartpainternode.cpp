#include "chartpainternode.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPolygonF>
#include <QQuickWindow>
#include <QSGRendererInterface>

void ChartPainterNode::setChart(QList<QPointF> polyline, double top, double bottom, QColor color,
                                QRectF bounds) {
    polyline_ = std::move(polyline);
    top_ = top;
    bottom_ = bottom;
    color_ = color;
    bounds_ = bounds;
    markDirty(DirtyMaterial);
}

void ChartPainterNode::render(const RenderState *state) {
    if (polyline_.size() < 2)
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

    QColor high = color_;
    high.setAlphaF(0.3f);
    QColor low = color_;
    low.setAlphaF(0.02f);
    QLinearGradient gradient(QPointF(0, top_), QPointF(0, bottom_));
    gradient.setColorAt(0, high);
    gradient.setColorAt(1, low);
    QPolygonF area(polyline_);
    area.prepend(QPointF(polyline_.first().x(), bottom_));
    area.append(QPointF(polyline_.last().x(), bottom_));
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawPolygon(area);

    QPen line(color_, 2);
    line.setJoinStyle(Qt::RoundJoin);
    painter->setPen(line);
    painter->setBrush(Qt::NoBrush);
    painter->drawPolyline(QPolygonF(polyline_));
}
