#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QQuickPaintedItem>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// The arc of a circular progress indicator: a stroke with round caps along the largest circle
// that fits the item, from `startAngle` over `sweepAngle` degrees, both clockwise from three
// o'clock. Painted with antialiasing into the item's texture, so that no multisampled layer
// is needed (costly with software OpenGL, and redrawn on every frame of the animation).
//
// While `spinning`, the arc turns, growing and shrinking, on a clock of its own instead
// (`startAngle` and `sweepAngle` are then not used), repainted about sixty times a second by a
// timer. Qt Quick's animations render frame after frame as fast as the display accepts them;
// where buffer swaps do not wait for the screen (software OpenGL on X11, as in virtual
// machines) a turning ring then kept a core busy.
class ProgressArc : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    // Set from QML only; any change repaints.
    Q_PROPERTY(QColor color MEMBER color_ NOTIFY colorChanged)
    Q_PROPERTY(qreal strokeWidth MEMBER strokeWidth_ NOTIFY strokeWidthChanged)
    Q_PROPERTY(qreal startAngle MEMBER startAngle_ NOTIFY startAngleChanged)
    Q_PROPERTY(qreal sweepAngle MEMBER sweepAngle_ NOTIFY sweepAngleChanged)
    Q_PROPERTY(bool spinning READ spinning WRITE setSpinning NOTIFY spinningChanged)

public:
    explicit ProgressArc(QQuickItem *parent = nullptr);

    bool spinning() const { return spinning_; }
    void setSpinning(bool spinning);

    struct Arc {
        qreal start; // degrees clockwise from three o'clock
        qreal sweep;
    };
    // The spinning arc `ms` milliseconds after it began: it turns once in 1,568 ms while,
    // every 1,333 ms, its head runs ahead to a 270 degree arc and its tail catches up to 10.
    static Arc spinningArc(qint64 ms);

    void paint(QPainter *painter) override;

signals:
    void colorChanged();
    void strokeWidthChanged();
    void startAngleChanged();
    void sweepAngleChanged();
    void spinningChanged();

private:
    QColor color_ = Qt::black;
    qreal strokeWidth_ = 4;
    qreal startAngle_ = 0;
    qreal sweepAngle_ = 0;
    bool spinning_ = false;
    QElapsedTimer clock_; // since spinning began
    QTimer frames_;
};
