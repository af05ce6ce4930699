#pragma once

#include "chartcards.h"

#include <QQuickItem>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The full form's labels around a usage chart, for the view to write: where each goes, in this
// item's coordinates. Sized and inset like the UsageChart it labels, which draws the grid.
class ChartAxes : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int hours READ hours WRITE setHours NOTIFY hoursChanged)
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY insetChanged)
    // Each one a map: "text", the box "x", "y", "width", "height", and "alignRight" (else
    // centred); vertically centred in the box.
    Q_PROPERTY(QVariantList labels READ labels NOTIFY labelsChanged)

public:
    explicit ChartAxes(QQuickItem *parent = nullptr);

    int hours() const { return hours_; }
    void setHours(int hours);
    qreal inset() const { return inset_; }
    void setInset(qreal inset);
    QVariantList labels() const;

signals:
    void hoursChanged();
    void insetChanged();
    void labelsChanged();

protected:
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    int hours_ = chartcards::windowHours.back();
    qreal inset_ = 0;
};
