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
    // Set from QML only; any change repaints.
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY colorChanged)
    Q_PROPERTY(qreal strokeWidth MEMBER strokeWidth_ NOTIFY strokeWidthChanged)
    Q_PROPERTY(qreal startAngle MEMBER startAngle_ NOTIFY startAngleChanged)
    Q_PROPERTY(qreal sweepAngle MEMBER sweepAngle_ NOTIFY sweepAngleChanged)

public:
    explicit ProgressArc(QQuickItem *parent = nullptr);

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
