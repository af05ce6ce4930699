#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The full form's frame of reference around a usage chart: the dashed grid at 25, 50 and 75 %
// and the labels in the left and bottom bands. Sized and inset like the UsageChart it backs.
class ChartAxes : public QQuickPaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int hours READ hours WRITE setHours NOTIFY hoursChanged)
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY insetChanged)
    Q_PROPERTY(QColor gridColor READ gridColor WRITE setGridColor NOTIFY gridColorChanged)
    Q_PROPERTY(QColor labelColor READ labelColor WRITE setLabelColor NOTIFY labelColorChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY fontFamilyChanged)

public:
    explicit ChartAxes(QQuickItem *parent = nullptr);

    int hours() const { return hours_; }
    void setHours(int hours);
    qreal inset() const { return inset_; }
    void setInset(qreal inset);
    QColor gridColor() const { return gridColor_; }
    void setGridColor(const QColor &color);
    QColor labelColor() const { return labelColor_; }
    void setLabelColor(const QColor &color);
    QString fontFamily() const { return fontFamily_; }
    void setFontFamily(const QString &family);

    void paint(QPainter *painter) override;

signals:
    void hoursChanged();
    void insetChanged();
    void gridColorChanged();
    void labelColorChanged();
    void fontFamilyChanged();

private:
    int hours_ = 24;
    qreal inset_ = 0;
    QColor gridColor_;
    QColor labelColor_;
    QString fontFamily_;
};
