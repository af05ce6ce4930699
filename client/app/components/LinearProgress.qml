import QtQuick
import AppVerdan.Theme
import AppVerdan.Components

// Material 3 linear progress indicator: a 4 px primary bar on its track, indeterminate (a bar
// sweeping across) or showing `value` (0 to 1).
Item {
    id: control

    property bool indeterminate: true
    property real value: 0
    property real sweep: 0

    implicitWidth: 240
    implicitHeight: 4
    clip: true

    Accessible.role: Accessible.ProgressBar
    Accessible.name: qsTr("Loading")

    NumberAnimation on sweep {
        running: control.indeterminate && control.visible
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Theme.secondaryContainer
    }
    Rectangle {
        readonly property real span: control.width * 0.4

        x: control.indeterminate ? -span + (control.width + span) * control.sweep : 0
        width: control.indeterminate ? span
                                     : control.width * Math.max(0, Math.min(1, control.value))
        height: parent.height
        radius: height / 2
        color: Theme.primary
    }
}
