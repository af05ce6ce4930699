import QtQuick
import AppVerdan.Theme
import AppVerdan.Components

// The outline of outlined text fields and drop-downs: a rounded rectangle whose top edge opens
// a gap where the floating label sits. Drawn as the parts of one rounded frame left and right
// of the gap plus the bottom edge under it, so that the corners keep the frame's own
// antialiasing and no multisampled layer is needed.
Item {
    id: outline

    property color color: Theme.outline
    property real lineWidth: 1
    property real radius: 4
    // The gap in the top edge, in this item's coordinates; no gap when gapWidth is 0.
    property real gapStart: 12
    property real gapWidth: 0

    readonly property bool gapped: gapWidth > 0
    readonly property real gapEnd: Math.min(width, gapStart + gapWidth)

    // The whole frame. Its radius is that of the stroke's outer edge, as a path stroked
    // along the middle of the line would draw it.
    component Frame: Rectangle {
        width: outline.width
        height: outline.height
        color: "transparent"
        radius: outline.radius + outline.lineWidth / 2
        border.width: outline.lineWidth
        border.color: outline.color
    }

    Item {
        width: outline.gapped ? outline.gapStart : outline.width
        height: outline.height
        clip: outline.gapped

        Frame {}
    }
    Item {
        visible: outline.gapped
        x: outline.gapEnd
        width: outline.width - x
        height: outline.height
        clip: true

        Frame { x: -parent.x }
    }
    Rectangle {
        visible: outline.gapped
        x: outline.gapStart
        y: outline.height - outline.lineWidth
        width: outline.gapEnd - outline.gapStart
        height: outline.lineWidth
        color: outline.color
    }
}
