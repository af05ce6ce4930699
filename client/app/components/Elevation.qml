import QtQuick
import AppVerdan.Theme
import AppVerdan.Components

// A soft shadow behind a rounded surface: stacked, widening layers of the shadow colour.
// Renders the same with the software and the OpenGL scene graph (no shader effects).
Item {
    id: shadow

    property real radius: 0
    // Material elevation level (1 to 3 are used here).
    property int level: 1

    anchors.fill: parent
    z: -1

    Repeater {
        model: shadow.level + 2

        Rectangle {
            required property int index
            readonly property real spread: index + 1

            anchors.fill: parent
            anchors.margins: -spread
            anchors.topMargin: -spread + shadow.level
            anchors.bottomMargin: -spread - shadow.level
            radius: shadow.radius + spread
            color: Theme.alpha(Theme.shadow, 0.16 / (index + 2))
        }
    }
}
