import QtQuick
import AppVerdan.Theme
import AppVerdan.Components

// The translucent layer of the content colour that shows hover, focus and press on a control.
// Fills its parent and follows its parent's corner radius unless given one.
Rectangle {
    property color tint: Theme.onSurface
    property bool hovered: false
    property bool focused: false
    property bool pressed: false

    anchors.fill: parent
    radius: parent && parent.radius !== undefined ? parent.radius : 0
    color: Theme.alpha(tint, pressed ? 0.12 : focused ? 0.10 : hovered ? 0.08 : 0)
}
