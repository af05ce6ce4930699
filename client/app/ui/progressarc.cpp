/*
 * Draws the arc for its QML item: every property change schedules a repaint, and each paint works
 * out the circle and angles afresh from the current properties and size.
 */
#include "progressarc.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

ProgressArc::ProgressArc(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    // The properties' writes signal only real changes.
    for (auto changed : {&ProgressArc::colorChanged, &ProgressArc::strokeWidthChanged,
                         &ProgressArc::startAngleChanged, &ProgressArc::sweepAngleChanged})
        connect(this, changed, this, [this] { update(); });
}

void ProgressArc::paint(QPainter *painter) {
    const qreal sweep = std::min<qreal>(sweepAngle_, 360);
    const qreal side = std::min(width(), height());
    if (sweep <= 0 || side <= strokeWidth_ || !std::isfinite(startAngle_))
        return;
    // Half the pen's width falls outside the path, so the circle shrinks by one stroke: a 40 by 60
    // item with stroke 4 gets diameter 36 at (2, 12).
    const qreal diameter = side - strokeWidth_;
    const QRectF circle((width() - diameter) / 2, (height() - diameter) / 2, diameter, diameter);
    QPen pen(color_, strokeWidth_);
    pen.setCapStyle(Qt::RoundCap);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(pen);
    painter->setBrush(Qt::NoBrush);
    // QPainter counts sixteenths of a degree, anticlockwise; the item's angles run clockwise.
    painter->drawArc(circle, int(std::lround(-startAngle_ * 16)), int(std::lround(-sweep * 16)));
}
