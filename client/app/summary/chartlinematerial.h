#pragma once

#include <QColor>
#include <QSGGeometry>
#include <QSGMaterial>

// The chart's line on the GPU: one colour, full over the line's core and fading to nothing over
// a fringe on each side, from the distance across the line that each vertex carries (see
// chartmesh::lineMesh). The fringes need no vertices of their own: a piece of the line is two
// triangles, which matters where the GPU is emulated in software and a day of points makes
// thousands of pieces.
class ChartLineMaterial : public QSGMaterial {
public:
    ChartLineMaterial();

    // Vertices as chartmesh::LineVertex lays them out: x, y and the distance across the line.
    static const QSGGeometry::AttributeSet &attributes();

    // A line `width` wide whose edges fade out over `feather` (both in item units). Tells
    // whether that changed anything, so the node is marked for a new material only then.
    bool setLine(const QColor &color, float width, float feather);

    QColor color() const { return color_; }
    float edge() const { return edge_; }
    float feather() const { return feather_; }

    QSGMaterialType *type() const override;
    QSGMaterialShader *createShader(QSGRendererInterface::RenderMode mode) const override;
    int compare(const QSGMaterial *other) const override;

private:
    QColor color_;
    float edge_ = 1;
    float feather_ = 1;
};
