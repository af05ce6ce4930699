#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

// The arc of a circular progress indicator: a stroke with round caps along the largest circle
// that fits the item, from `startAngle` over `sweepAngle` degrees, both clockwise from three
// o'clock. Painted with antialiasing into the item's texture, so that no multisampled layer
// is needed (costly with software OpenGL, and redrawn on every frame of the animation).
class ProgressArc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(qreal strokeWidth READ strokeWidth WRITE setStrokeWidth NOTIFY strokeWidthChanged)
    Q_PROPERTY(qreal startAngle READ startAngle WRITE setStartAngle NOTIFY startAngleChanged)
    Q_PROPERTY(qreal sweepAngle READ sweepAngle WRITE setSweepAngle NOTIFY sweepAngleChanged)

public:
    explicit ProgressArc(QQuickItem *parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor &color);
    qreal strokeWidth() const { return strokeWidth_; }
    void setStrokeWidth(qreal width);
    qreal startAngle() const { return startAngle_; }
    void setStartAngle(qreal degrees);
    qreal sweepAngle() const { return sweepAngle_; }
    void setSweepAngle(qreal degrees);

    void paint(QPainter *painter) override;

signals:
    void colorChanged();
    void strokeWidthChanged();
    void startAngleChanged();
    void sweepAngleChanged();

private:
    QColor color_ = Qt::black;
    qreal strokeWidth_ = 4;
    qreal startAngle_ = 0;
    qreal sweepAngle_ = 0;
};
