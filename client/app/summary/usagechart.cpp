#include "usagechart.h"

#include "chartgeometry.h"
#include "chartlinematerial.h"
#include "chartmesh.h"
#include "chartpainternode.h"

#include <QQuickWindow>
#include <QSGGeometryNode>
#include <QSGVertexColorMaterial>

#include <algorithm>
#include <cmath>

namespace {

// A node owning an empty geometry of `attributes`, drawn as `mode`, and `material`.
QSGGeometryNode *meshNode(const QSGGeometry::AttributeSet &attributes,
                          QSGGeometry::DrawingMode mode, QSGMaterial *material) {
    auto *geometry = new QSGGeometry(attributes, 0, 0, QSGGeometry::UnsignedIntType);
    geometry->setDrawingMode(mode);
    auto *node = new QSGGeometryNode;
    node->setGeometry(geometry);
    node->setFlag(QSGNode::OwnsGeometry);
    node->setMaterial(material);
    node->setFlag(QSGNode::OwnsMaterial);
    return node;
}

// Puts `mesh` in the fill's node: `color` with each vertex's alpha, premultiplied.
void fill(QSGGeometryNode *node, const chartmesh::Mesh &mesh, const QColor &color) {
    QSGGeometry *geometry = node->geometry();
    geometry->allocate(int(mesh.vertices.size()), int(mesh.indices.size()));
    QSGGeometry::ColoredPoint2D *out = geometry->vertexDataAsColoredPoint2D();
    const float r = color.redF(), g = color.greenF(), b = color.blueF(), a = color.alphaF();
    for (const chartmesh::Vertex &v : mesh.vertices) {
        const float alpha = a * v.alpha;
        const auto channel = [alpha](float c) { return uchar(std::lround(c * alpha * 255)); };
        (out++)->set(v.x, v.y, channel(r), channel(g), channel(b), uchar(std::lround(alpha * 255)));
    }
    if (!mesh.indices.isEmpty())
        std::copy(mesh.indices.cbegin(), mesh.indices.cend(), geometry->indexDataAsUInt());
    node->markDirty(QSGNode::DirtyGeometry);
}

// Puts `mesh` in a line's node, drawn in `color`, `width` wide with a fringe `feather` wide.
void draw(QSGGeometryNode *node, const chartmesh::LineMesh &mesh, const QColor &color, double width,
          double feather) {
    QSGGeometry *geometry = node->geometry();
    geometry->allocate(int(mesh.vertices.size()), int(mesh.indices.size()));
    std::copy(mesh.vertices.cbegin(), mesh.vertices.cend(),
              static_cast<chartmesh::LineVertex *>(geometry->vertexData()));
    std::copy(mesh.indices.cbegin(), mesh.indices.cend(), geometry->indexDataAsUInt());
    QSGNode::DirtyState dirty = QSGNode::DirtyGeometry;
    if (static_cast<ChartLineMaterial *>(node->material())
            ->setLine(color, float(width), float(feather)))
        dirty |= QSGNode::DirtyMaterial;
    node->markDirty(dirty);
}

} // namespace

UsageChart::UsageChart(QQuickItem *parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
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
    // The window slides with the clock at every rebuild (a keystroke in the search field
    // included); a slide too small to see is shown at once, not moved to.
    const bool visibleChange = !looksTheSame(card_.line, card.line);
    // Only the line moved, and it lies within a fraction of a pixel of the drawn one: the
    // picture stays as it is, and nothing is drawn again.
    ChartCardInfo rest = card;
    rest.line = card_.line;
    const bool unseen = rest == card_ && !animating() && looksTheSame(drawn_, card.line);
    // A change starts from wherever the line is now, even halfway through another change.
    QList<QPointF> shown = shownLine();
    card_ = card;
    if (lineChanged && shown.size() >= 2 && card_.line.size() >= 2) {
        // A change already under way goes on towards the slid line.
        if (visibleChange) {
            from_ = std::move(shown);
            change_.stop();
            change_.start();
        }
    } else if (lineChanged) {
        from_.clear();
        change_.stop();
    }
    emit cardChanged();
    if (!unseen)
        redraw();
}

void UsageChart::redraw() {
    drawn_ = card_.line;
    update();
}

bool UsageChart::looksTheSame(const QList<QPointF> &a, const QList<QPointF> &b) const {
    if (a.size() != b.size())
        return false;
    // A quarter of a pixel once laid out; before that, a few thousandths of the axes.
    const QRectF plot = plotArea();
    const double toX = plot.isEmpty() ? 1.0 : plot.width() / 100;
    const double toY = plot.isEmpty() ? 1.0 : plot.height() / 100;
    const double limit = plot.isEmpty() ? 0.005 : 0.25;
    for (qsizetype i = 0; i < a.size(); ++i) {
        const QPointF d = b[i] - a[i];
        if (std::abs(d.x()) * toX > limit || std::abs(d.y()) * toY > limit)
            return false;
    }
    return true;
}

bool UsageChart::animating() const {
    return change_.state() == QAbstractAnimation::Running;
}

QList<QPointF> UsageChart::shownLine() const {
    if (!animating())
        return card_.line;
    return chartgeometry::blend(from_, card_.line, change_.currentValue().toDouble());
}

QRectF UsageChart::plotArea() const {
    return chartgeometry::plotArea(size(), inset_, compact_);
}

qreal UsageChart::devicePixel() const {
    return 1.0 / (window() ? window()->effectiveDevicePixelRatio() : 1.0);
}

void UsageChart::setCompact(bool compact) {
    if (compact_ == compact)
        return;
    compact_ = compact;
    emit compactChanged();
    redraw();
}

void UsageChart::setInset(qreal inset) {
    if (qFuzzyCompare(inset_, inset))
        return;
    inset_ = inset;
    emit insetChanged();
    redraw();
}

void UsageChart::setGridColor(const QColor &color) {
    if (gridColor_ == color)
        return;
    gridColor_ = color;
    emit gridColorChanged();
    redraw();
}

void UsageChart::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        redraw();
}

QSGNode *UsageChart::updatePaintNode(QSGNode *node, UpdatePaintNodeData *) {
    if (window() && window()->rendererInterface()->graphicsApi() == QSGRendererInterface::Software)
        return updateSoftwareNode(static_cast<ChartPainterNode *>(node));
    if (!node) {
        node = new QSGNode;
        // The grid, under the rest: dashes drawn as short lines.
        node->appendChildNode(meshNode(ChartLineMaterial::attributes(), QSGGeometry::DrawTriangles,
                                       new ChartLineMaterial));
        // The fill: a strip of coloured triangles, the colour with each vertex's alpha.
        node->appendChildNode(meshNode(QSGGeometry::defaultAttributes_ColoredPoint2D(),
                                       QSGGeometry::DrawTriangleStrip, new QSGVertexColorMaterial));
        // The line: its vertices carry their distance across it.
        node->appendChildNode(meshNode(ChartLineMaterial::attributes(), QSGGeometry::DrawTriangles,
                                       new ChartLineMaterial));
    }
    auto *grid = static_cast<QSGGeometryNode *>(node->firstChild());
    auto *area = static_cast<QSGGeometryNode *>(grid->nextSibling());
    auto *line = static_cast<QSGGeometryNode *>(node->lastChild());

    // The fringe that smooths the lines' edges is one device pixel wide.
    const double pixel = devicePixel();
    draw(grid, chartmesh::gridMesh(gridArea(), pixel), gridColor_, chartgeometry::gridWidth, pixel);
    const chartmesh::Outline shape = chartmesh::outline(shownLine(), plotArea(), pixel);
    fill(area,
         chartmesh::areaMesh(shape.polyline, shape.top, shape.bottom, chartmesh::fillTopAlpha,
                             chartmesh::fillBottomAlpha),
         card_.color);
    draw(line, chartmesh::lineMesh(shape.polyline, chartmesh::lineWidth, pixel), card_.color,
         chartmesh::lineWidth, pixel);
    return node;
}

QSGNode *UsageChart::updateSoftwareNode(ChartPainterNode *node) {
    if (!node)
        node = new ChartPainterNode(window());
    node->setChart(chartmesh::outline(shownLine(), plotArea(), devicePixel()), card_.color,
                   boundingRect());
    node->setGrid(gridArea(), gridColor_);
    return node;
}
