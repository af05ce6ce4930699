#include "chartaxes.h"

#include "chartgeometry.h"

#include <QFont>
#include <QPainter>
#include <QPen>

ChartAxes::ChartAxes(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void ChartAxes::setHours(int hours) {
    if (hours_ == hours)
        return;
    hours_ = hours;
    emit hoursChanged();
    update();
}

void ChartAxes::setInset(qreal inset) {
    if (qFuzzyCompare(inset_, inset))
        return;
    inset_ = inset;
    emit insetChanged();
    update();
}

void ChartAxes::setGridColor(const QColor &color) {
    if (gridColor_ == color)
        return;
    gridColor_ = color;
    emit gridColorChanged();
    update();
}

void ChartAxes::setLabelColor(const QColor &color) {
    if (labelColor_ == color)
        return;
    labelColor_ = color;
    emit labelColorChanged();
    update();
}

void ChartAxes::setFontFamily(const QString &family) {
    if (fontFamily_ == family)
        return;
    fontFamily_ = family;
    emit fontFamilyChanged();
    update();
}

void ChartAxes::paint(QPainter *painter) {
    const QRectF area(inset_, inset_, width() - 2 * inset_, height() - 2 * inset_);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const QRectF plot = chartgeometry::plotArea(area.size(), false).translated(area.topLeft());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);

    constexpr double gridWidth = 0.6;
    QPen grid(gridColor_, gridWidth);
    grid.setCapStyle(Qt::FlatCap);
    // Dash lengths are counted in pen widths: dashes 3 long, gaps 4.
    grid.setDashPattern({3 / gridWidth, 4 / gridWidth});
    painter->setPen(grid);
    for (const double at : chartgeometry::gridLines) {
        const double y = plot.bottom() - at / 100.0 * plot.height();
        painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }

    QFont font(fontFamily_);
    font.setPixelSize(10);
    painter->setFont(font);
    painter->setPen(labelColor_);
    constexpr double halfHeight = 8; // half the height of a label's box
    for (const chartgeometry::AxisLabel &label : chartgeometry::leftLabels()) {
        const double y = plot.bottom() - label.position / 100.0 * plot.height();
        const QRectF box(plot.left() - chartgeometry::leftBand, y - halfHeight,
                         chartgeometry::leftBand - 6, 2 * halfHeight);
        painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, label.text);
    }
    constexpr double halfWidth = 40;
    for (const chartgeometry::AxisLabel &label : chartgeometry::bottomLabels(hours_)) {
        const double x = plot.left() + label.position / 100.0 * plot.width();
        const QRectF box(x - halfWidth, plot.bottom(), 2 * halfWidth, chartgeometry::bottomBand);
        painter->drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, label.text);
    }
}
