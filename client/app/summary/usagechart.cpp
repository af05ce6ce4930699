#include "usagechart.h"

#include "chartgeometry.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

UsageChart::UsageChart(QQuickItem *parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
    change_.setDuration(changeDuration);
    change_.setStartValue(0.0);
    change_.setEndValue(1.0);
    change_.setEasingCurve(QEasingCurve::Linear); // constant speed
    connect(&change_, &QVariantAnimation::valueChanged, this, [this] { update(); });
    connect(&change_, &QAbstractAnimation::stateChanged, this, &UsageChart::animatingChanged);
}

void UsageChart::setCard(const ChartCardInfo &card) {
    if (card_ == card)
        return;
    const bool lineChanged = card_.line != card.line;
    // A change starts from wherever the line is now, even halfway through another change.
    QList<QPointF> shown = shownLine();
    card_ = card;
    if (lineChanged && shown.size() >= 2 && card_.line.size() >= 2) {
        from_ = std::move(shown);
        change_.stop();
        change_.start();
    } else if (lineChanged) {
        from_.clear();
        change_.stop();
    }
    emit cardChanged();
    update();
}

bool UsageChart::animating() const {
    return change_.state() == QAbstractAnimation::Running;
}

QList<QPointF> UsageChart::shownLine() const {
    if (!animating())
        return card_.line;
    return chartgeometry::blend(from_, card_.line, change_.currentValue().toDouble());
}

void UsageChart::setCompact(bool compact) {
    if (compact_ == compact)
        return;
    compact_ = compact;
    emit compactChanged();
    update();
}

void UsageChart::setInset(qreal inset) {
    if (qFuzzyCompare(inset_, inset))
        return;
    inset_ = inset;
    emit insetChanged();
    update();
}

void UsageChart::setGridColor(const QColor &color) {
    if (gridColor_ == color)
        return;
    gridColor_ = color;
    emit gridColorChanged();
    update();
}

void UsageChart::setLabelColor(const QColor &color) {
    if (labelColor_ == color)
        return;
    labelColor_ = color;
    emit labelColorChanged();
    update();
}

void UsageChart::setFontFamily(const QString &family) {
    if (fontFamily_ == family)
        return;
    fontFamily_ = family;
    emit fontFamilyChanged();
    update();
}

void UsageChart::paint(QPainter *painter) {
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    const QRectF area(inset_, inset_, width() - 2 * inset_, height() - 2 * inset_);
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const QRectF plot = chartgeometry::plotArea(area.size(), compact_).translated(area.topLeft());
    if (!compact_) {
        paintGrid(painter, plot);
        paintLabels(painter, plot);
    }
    paintLine(painter, plot);
}

void UsageChart::paintGrid(QPainter *painter, const QRectF &plot) const {
    constexpr double width = 0.6;
    QPen pen(gridColor_, width);
    pen.setCapStyle(Qt::FlatCap);
    // Dash lengths are counted in pen widths: dashes 3 long, gaps 4.
    pen.setDashPattern({3 / width, 4 / width});
    painter->setPen(pen);
    for (const double at : chartgeometry::gridLines) {
        const double y = plot.bottom() - at / 100.0 * plot.height();
        painter->drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
}

void UsageChart::paintLabels(QPainter *painter, const QRectF &plot) const {
    QFont font(fontFamily_);
    font.setPixelSize(10);
    painter->setFont(font);
    painter->setPen(labelColor_);
    constexpr double half = 8; // half the height of a label's box
    for (const chartgeometry::AxisLabel &label : chartgeometry::leftLabels()) {
        const double y = plot.bottom() - label.position / 100.0 * plot.height();
        const QRectF box(plot.left() - chartgeometry::leftBand, y - half,
                         chartgeometry::leftBand - 6, 2 * half);
        painter->drawText(box, Qt::AlignRight | Qt::AlignVCenter, label.text);
    }
    constexpr double halfWidth = 40;
    for (const chartgeometry::AxisLabel &label : chartgeometry::bottomLabels(card_.hours)) {
        const double x = plot.left() + label.position / 100.0 * plot.width();
        const QRectF box(x - halfWidth, plot.bottom(), 2 * halfWidth, chartgeometry::bottomBand);
        painter->drawText(box, Qt::AlignHCenter | Qt::AlignVCenter, label.text);
    }
}

void UsageChart::paintLine(QPainter *painter, const QRectF &plot) const {
    const QList<QPointF> shown = shownLine();
    if (shown.size() < 2)
        return;
    const QList<QPointF> points = chartgeometry::toScreen(shown, plot);
    const chartgeometry::Curve curve = chartgeometry::curve(points);

    QColor top = card_.color;
    top.setAlphaF(0.3f);
    QColor bottom = card_.color;
    bottom.setAlphaF(0.02f);
    QLinearGradient fill(QPointF(0, chartgeometry::highestY(points)), QPointF(0, plot.bottom()));
    fill.setColorAt(0, top);
    fill.setColorAt(1, bottom);
    painter->setPen(Qt::NoPen);
    painter->fillPath(chartgeometry::areaPath(curve, plot.bottom()), fill);

    QPen line(card_.color, 2);
    line.setCapStyle(Qt::RoundCap);
    line.setJoinStyle(Qt::RoundJoin);
    painter->strokePath(chartgeometry::linePath(curve), line);
}
