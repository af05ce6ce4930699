#include "progressarc.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

ProgressArc::ProgressArc(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ProgressArc::setColor(const QColor &color) {
    if (color_ == color)
        return;
    color_ = color;
    emit colorChanged();
    update();
}

void ProgressArc::setStrokeWidth(qreal width) {
    if (qFuzzyCompare(strokeWidth_, width))
        return;
    strokeWidth_ = width;
    emit strokeWidthChanged();
    update();
}

void ProgressArc::setStartAngle(qreal degrees) {
    if (qFuzzyCompare(startAngle_, degrees))
        return;
    startAngle_ = degrees;
    emit startAngleChanged();
    update();
}

void ProgressArc::setSweepAngle(qreal degrees) {
    if (qFuzzyCompare(sweepAngle_, degrees))
        return;
    sweepAngle_ = degrees;
    emit sweepAngleChanged();
    update();
}

void ProgressArc::paint(QPainter *painter) {
    const qreal sweep = std::min<qreal>(sweepAngle_, 360);
    const qreal side = std::min(width(), height());
    if (sweep <= 0 || side <= strokeWidth_ || !std::isfinite(startAngle_))
        return;
    const qreal diameter = side - strokeWidth_;
    const QRectF circle((width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter);
    QPen pen(color_, strokeWidth_);
    pen.setCapStyle(Qt::RoundCap);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // QPainter counts sixteenths of a degree, anticlockwise; the item's angles run clockwise.
    if (sweep >= 360)
        painter->drawEllipse(circle);
    else
        painter->drawArc(circle, int(std::lround(-startAngle_ * 16)), int(std::lround(-sweep * 16)));
}
