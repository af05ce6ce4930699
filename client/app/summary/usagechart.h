#pragma once

#include "chartcardinfo.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QQuickPaintedItem>
#include <QVariantAnimation>
#include <QtQml/qqmlregistration.h>

// The line chart of a usage card: the smooth line with its gradient fill and, in the full form,
// the dashed grid and the axis labels. The item is `inset` larger than its chart area on every
// side, so that a point past "Now", a curve swinging past the edges and the labels at the ends
// are drawn rather than cut off. It takes no input.
class UsageChart : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ChartCardInfo card READ card WRITE setCard NOTIFY cardChanged)
    Q_PROPERTY(bool compact READ compact WRITE setCompact NOTIFY compactChanged)
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY insetChanged)
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY gridColorChanged)
    Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor NOTIFY labelColorChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)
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
    QColor labelColor() const { return labelColor_; }
    void setLabelColor(const QColor &color);
    QString fontFamily() const { return fontFamily_; }
    void setFontFamily(const QString &family);
    bool animating() const;

    // The line as drawn at this moment, in chart space.
    QList<QPointF> shownLine() const;

    void paint(QPainter *painter) override;

signals:
    void cardChanged();
    void compactChanged();
    void insetChanged();
    void gridColorChanged();
    void labelColorChanged();
    void fontFamilyChanged();
    void animatingChanged();

private:
    void paintGrid(QPainter *painter, const QRectF &plot) const;
    void paintLabels(QPainter *painter, const QRectF &plot) const;
    void paintLine(QPainter *painter, const QRectF &plot) const;

    ChartCardInfo card_;
    QList<QPointF> from_; // the line the change started from
    QVariantAnimation change_;
    bool compact_ = false;
    qreal inset_ = 0;
    QColor gridColor_;
    QColor labelColor_;
    QString fontFamily_;
};
