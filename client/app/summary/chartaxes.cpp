/*
 * Turns the item's size, inset and window length into label boxes that QML can lay out. Nothing is
 * cached: labels() works them out on each read, so the setters and a resize all emit labelsChanged
 * to make bindings read again.
 */
#include "chartaxes.h"

#include "chartgeometry.h"

#include <QVariantMap>

ChartAxes::ChartAxes(QQuickItem *parent) : QQuickItem(parent) {}

void ChartAxes::setHours(int hours) {
    if (hours_ == hours)
        return;
    hours_ = hours;
    emit hoursChanged();
    emit labelsChanged();
}

void ChartAxes::setInset(qreal inset) {
    if (qFuzzyCompare(inset_, inset))
        return;
    inset_ = inset;
    emit insetChanged();
    emit labelsChanged();
}

void ChartAxes::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The boxes are in the item's own coordinates, so a move without a resize leaves them
    // unchanged.
    if (newGeometry.size() != oldGeometry.size())
        emit labelsChanged();
}

QVariantList ChartAxes::labels() const {
    // False selects the full form, whose bands hold the labels; too small an item gives no plot
    // and so no labels.
    const QRectF plot = chartgeometry::plotArea(size(), inset_, false);
    if (plot.isEmpty())
        return {};
    QVariantList labels;
    for (const chartgeometry::LabelBox &label : chartgeometry::labelBoxes(plot, hours_)) {
        labels.append(QVariantMap{{QStringLiteral("text"), label.text},
                                  {QStringLiteral("x"), label.box.x()},
                                  {QStringLiteral("y"), label.box.y()},
                                  {QStringLiteral("width"), label.box.width()},
                                  {QStringLiteral("height"), label.box.height()},
                                  {QStringLiteral("alignRight"), label.alignRight}});
    }
    return labels;
}
