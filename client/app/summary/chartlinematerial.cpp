/*
 * Supplies the scene graph with the material for a line whose edges fade in the shader. setLine()
 * stores the colour and two distances, and ChartLineShader copies them into the uniform block
 * together with the renderer's matrix and opacity. attributes() describes the vertices, while
 * type() and compare() let the renderer tell which nodes can share a draw.
 */
#include "chartlinematerial.h"

#include "chartmesh.h"

#include <QSGMaterialShader>

#include <cstring>

namespace {

class ChartLineShader : public QSGMaterialShader {
public:
    ChartLineShader() {
        setShaderFileName(VertexStage, QStringLiteral(":/AppVerdan/shaders/chartline.vert.qsb"));
        setShaderFileName(FragmentStage, QStringLiteral(":/AppVerdan/shaders/chartline.frag.qsb"));
    }

    // The uniform block as both stages declare it (std140): the matrix, the colour, the opacity,
    // the edge and the fringe.
    bool updateUniformData(RenderState &state, QSGMaterial *newMaterial, QSGMaterial *) override {
        QByteArray *block = state.uniformData();
        // 64 bytes of matrix, 16 of colour and 12 for three floats put the fields at 0, 64 and 80
        // and end at 92; these offsets have to change together with the block in both shaders.
        Q_ASSERT(block->size() >= 92);
        char *at = block->data();
        const QMatrix4x4 matrix = state.combinedMatrix();
        std::memcpy(at, matrix.constData(), 64);
        const auto *line = static_cast<const ChartLineMaterial *>(newMaterial);
        const QColor color = line->color();
        const float alpha = color.alphaF();
        // The scene graph blends premultiplied colours: white at half opacity goes in as 0.5 in
        // all four channels.
        const float premultiplied[4] = {color.redF() * alpha, color.greenF() * alpha,
                                        color.blueF() * alpha, alpha};
        std::memcpy(at + 64, premultiplied, 16);
        const float rest[3] = {state.opacity(), line->edge(), line->feather()};
        std::memcpy(at + 80, rest, 12);
        return true;
    }
};

} // namespace

ChartLineMaterial::ChartLineMaterial() {
    // Without this flag the renderer may treat the line as opaque, and its fringes would not mix
    // with what lies behind.
    setFlag(Blending);
}

const QSGGeometry::AttributeSet &ChartLineMaterial::attributes() {
    // Static because the attribute set keeps only a pointer to this list.
    static const QSGGeometry::Attribute list[] = {
        QSGGeometry::Attribute::createWithAttributeType(0, 2, QSGGeometry::FloatType,
                                                        QSGGeometry::PositionAttribute),
        QSGGeometry::Attribute::createWithAttributeType(1, 1, QSGGeometry::FloatType,
                                                        QSGGeometry::UnknownAttribute),
    };
    static_assert(sizeof(chartmesh::LineVertex) == 3 * sizeof(float));
    static const QSGGeometry::AttributeSet set = {2, int(sizeof(chartmesh::LineVertex)), list};
    return set;
}

bool ChartLineMaterial::setLine(const QColor &color, float width, float feather) {
    // The fade straddles the nominal edge: width 2 and feather 1 give 1.5. lineMesh() places its
    // outer vertices by the same formula, so the two must stay in step.
    const float edge = width / 2 + feather / 2;
    if (color == color_ && edge == edge_ && feather == feather_)
        return false;
    color_ = color;
    edge_ = edge;
    feather_ = feather;
    return true;
}

QSGMaterialType *ChartLineMaterial::type() const {
    // The address of this static identifies the material class, so all instances have to return
    // the same one.
    static QSGMaterialType type;
    return &type;
}

QSGMaterialShader *ChartLineMaterial::createShader(QSGRendererInterface::RenderMode) const {
    return new ChartLineShader;
}

int ChartLineMaterial::compare(const QSGMaterial *other) const {
    // The renderer compares only materials of the same type(), which the cast relies on.
    const auto *line = static_cast<const ChartLineMaterial *>(other);
    if (const QRgb a = color_.rgba(), b = line->color_.rgba(); a != b)
        return a < b ? -1 : 1;
    if (edge_ != line->edge_)
        return edge_ < line->edge_ ? -1 : 1;
    if (feather_ != line->feather_)
        return feather_ < line->feather_ ? -1 : 1;
    return 0;
}
