import QtQuick
import AppVerdan
import QtQuick.Shapes

// The outline of outlined text fields and drop-downs: a rounded rectangle whose top edge opens
// a gap where the floating label sits.
Item {
    id: outline

    property color color: Theme.outline
    property real lineWidth: 1
    property real radius: 4
    // The gap in the top edge, in this item's coordinates; no gap when gapWidth is 0.
    property real gapStart: 12
    property real gapWidth: 0

    layer.enabled: true
    layer.samples: 4

    Shape {
        id: shape

        readonly property real inset: outline.lineWidth / 2
        readonly property real x0: inset
        readonly property real y0: inset
        readonly property real x1: outline.width - inset
        readonly property real y1: outline.height - inset
        readonly property real r: outline.radius

        anchors.fill: parent

        ShapePath {
            strokeColor: outline.color
            strokeWidth: outline.lineWidth
            fillColor: "transparent"
            startX: outline.gapStart + outline.gapWidth
            startY: shape.y0

            PathLine { x: shape.x1 - shape.r; y: shape.y0 }
            PathArc { x: shape.x1; y: shape.y0 + shape.r; radiusX: shape.r; radiusY: shape.r }
            PathLine { x: shape.x1; y: shape.y1 - shape.r }
            PathArc { x: shape.x1 - shape.r; y: shape.y1; radiusX: shape.r; radiusY: shape.r }
            PathLine { x: shape.x0 + shape.r; y: shape.y1 }
            PathArc { x: shape.x0; y: shape.y1 - shape.r; radiusX: shape.r; radiusY: shape.r }
            PathLine { x: shape.x0; y: shape.y0 + shape.r }
            PathArc { x: shape.x0 + shape.r; y: shape.y0; radiusX: shape.r; radiusY: shape.r }
            PathLine { x: outline.gapStart; y: shape.y0 }
        }
    }
}
