#pragma once

#include "chartcardinfo.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

class ChartPainterNode;

// The line of a usage card with its gradient fill, drawn by the scene graph, and in the full
// form the dashed grid under them. The line is laid out in the chart area, the item less `inset`
// on every side (less the label bands in the full form, where ChartAxes places the labels);
// nothing is clipped, so a point past "Now" or a curve swinging past the edges is drawn. The
// item takes no input. A change of line moves from the old line to the new one over 150 ms at
// constant speed.
class UsageChart : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChartCardInfo card READ card WRITE setCard NOTIFY cardChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged)
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY insetChanged)
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY gridColorChanged)
    Q_PROPERTY(bool animating READ animating NOTIFY animatingChanged)

public:
    explicit UsageChart(QQuickItem *parent = nullptr);

    static constexpr int changeDuration = 150; // ms

    const ChartCardInfo &card() const { return card_; }
    void setCard(const ChartCardInfo &card);
    bool compact() const { return compact_; }
    void setCompact(bool compact);
    qreal inset() const { return inset_; }
    void setInset(qreal inset);
    QColor gridColor() const { return gridColor_; }
    void setGridColor(const QColor &color);
    bool animating() const;

    // The line as drawn at this moment, in chart space.
    QList<QPointF> shownLine() const;
    // Where the chart lays out its line, in item coordinates.
    QRectF plotArea() const;
    // Where the grid is drawn: the plot area in the full form, nothing in the compact one.
    QRectF gridArea() const { return compact_ ? QRectF() : plotArea(); }
    // One pixel of the screen the chart is on, in item coordinates.
    qreal devicePixel() const;

signals:
    void cardChanged();
    void compactChanged();
    void insetChanged();
    void gridColorChanged();
    void animatingChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // Draws the current line on the next frame.
    void redraw();
    // Whether two lines in chart space look the same on screen.
    bool looksTheSame(const QList<QPointF> &a, const QList<QPointF> &b) const;
    // Without a GPU (the software scene graph) the chart is painted instead.
    QSGNode *updateSoftwareNode(ChartPainterNode *node);

    ChartCardInfo card_;
    QList<QPointF> from_;  // the line the change started from
    QList<QPointF> drawn_; // the line last handed to the scene graph
    QVariantAnimation change_;
    bool compact_ = false;
    qreal inset_ = 0;
    QColor gridColor_;
};
