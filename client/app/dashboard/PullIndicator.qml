import QtQuick
import AppVerdan.Theme
import AppVerdan.Components
import AppVerdan.Dashboard

// Pull-to-refresh: a disc that follows the pull with a growing arc, then spins in place until
// the refresh it started has completed.
Rectangle {
    id: indicator

    property real pull: 0      // how far the list is pulled past its top
    property real threshold: 72 // letting go beyond this refreshes
    property bool dragging: false
    property bool refreshing: false

    readonly property real rest: 16

    width: 40
    height: 40
    radius: 20
    color: Theme.surfaceContainerHigh
    y: refreshing ? rest : Math.min(pull, threshold + rest) - height
    visible: y > -height
    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Refreshing")
    Accessible.ignored: !refreshing

    Behavior on y {
        enabled: !indicator.dragging
        NumberAnimation { duration: 200; easing.type: Easing.OutCubic }
    }

    Elevation {
        radius: parent.radius
        level: 2
    }

    ProgressRing {
        anchors.centerIn: parent
        width: 24
        height: 24
        strokeWidth: 3
        indeterminate: indicator.refreshing
        value: Math.min(1, indicator.pull / indicator.threshold) * 0.85
    }
}
