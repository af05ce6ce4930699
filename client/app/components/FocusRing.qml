import QtQuick
import AppVerdan.Theme
import AppVerdan.Components

// Keyboard focus indicator: a 3 px outline in the secondary colour, 2 px outside its parent.
Rectangle {
    property real targetRadius: 0

    anchors.fill: parent
    anchors.margins: -5
    radius: targetRadius > 0 ? targetRadius + 5 : 0
    color: "transparent"
    border.width: 3
    border.color: Theme.secondary
}
